/*
 * Runs a print job from StartDoc to EndDoc, turning each finished page bitmap into one page of a
 * PDF. StartPage gives the job a blank page surface, and EndPage paints it into the cairo surface
 * and releases it. The PDF grows under a temporary name and is renamed only when EndDoc has seen
 * it completed, so a failed or aborted job leaves no file under the final name. The inDoc and
 * inPage flags enforce the order of calls; one made out of turn returns SP_ERROR.
 */
#include "platform/gdi/printer.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <sys/stat.h>

#include "platform/gdi/gdi.h"
#include "platform/gdi/objects.h"

namespace win::gdi {

// Owns the cairo surface, so dropping the last shared_ptr to it also closes the PDF.
struct PdfWriter {
    cairo_surface_t* surface = nullptr;
    ~PdfWriter()
    {
        if (surface)
            cairo_surface_destroy(surface);
    }
};

namespace {

// Guarded by Lock(), and set only after a document has reached its final name.
std::string lastPrinted;

// Takes the first variable that is set and not empty. Without HOME the folder is "./Documents",
// relative to the working directory.
std::string PrintFolder()
{
    if (const char* d = std::getenv("WIN_PRINTDIR"); d && *d)
        return d;
    if (const char* d = std::getenv("XDG_DOCUMENTS_DIR"); d && *d)
        return d;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/Documents";
}

// The document name becomes the file name: only letters, digits, blanks, "-" and "_"
// are kept, so a name can never point outside the print folder.
std::string SafeName(const char* name)
{
    // The limit of 64 counts kept characters, not those read. "a/b.c" becomes "abc", and a name
    // with nothing left after filtering and trimming becomes "Document".
    std::string out;
    for (const char* p = name ? name : ""; *p && out.size() < 64; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
            c == '-' || c == '_')
            out += static_cast<char>(c);
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out.empty() ? "Document" : out;
}

bool Exists(const std::string& p)
{
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
}

// Null unless the handle is a printer DC that carries a job; the document and page calls all begin
// with this check.
PrintJob* JobOf(HDC hdc)
{
    DcState* dc = FindDc(hdc);
    return dc && dc->kind == DcKind::Printer && dc->job ? dc->job.get() : nullptr;
}

constexpr double kPointsPerInch = 72.0;

} // namespace

void AbortJob(PrintJob& job)
{
    if (!job.inDoc)
        return;
    // The writer goes first: destroying a cairo PDF surface finishes its output, and the temporary
    // file is removed after that.
    job.pdf.reset();
    std::remove(job.tempPath.c_str());
    job.inDoc = job.inPage = false;
    job.page.Resize(0, 0);
}

} // namespace win::gdi

namespace win {

using namespace gdi;

int StartDoc(HDC hdc, const DOCINFO* info)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    PrintJob* job = JobOf(hdc);
    if (!job || job->inDoc)
        return SP_ERROR;
    // The output field of DOCINFO is not followed: files go to the print folder only.
    std::string folder = PrintFolder();
    ::mkdir(folder.c_str(), 0755);
    std::string base = folder + "/" + SafeName(info ? info->lpszDocName : nullptr);
    std::string path = base + ".pdf";
    // Picks a name not yet taken: if "Report.pdf" exists, "Report (2).pdf" is tried next, then
    // "Report (3).pdf".
    for (int i = 2; Exists(path) && i < 10000; ++i)
        path = base + " (" + std::to_string(i) + ").pdf";
    job->finalPath = path;
    job->tempPath = path + ".part";
    auto pdf = std::make_shared<PdfWriter>();
    // Cairo measures PDF pages in points, 72 to the inch: 2480 * 72 / 300 gives 595.2 wide and
    // 3508 * 72 / 300 gives 841.92 high.
    pdf->surface =
        cairo_pdf_surface_create(job->tempPath.c_str(), kPrinterWidth * kPointsPerInch / kPrinterDpi,
                                 kPrinterHeight * kPointsPerInch / kPrinterDpi);
    // Cairo reports failure through the surface's status, not through a null pointer. The job has
    // not been marked as open yet, so StartDoc can be called again.
    if (cairo_surface_status(pdf->surface) != CAIRO_STATUS_SUCCESS) {
        std::remove(job->tempPath.c_str());
        return SP_ERROR;
    }
    job->pdf = std::move(pdf);
    job->inDoc = true;
    job->pages = 0;
    return 1;
}

int StartPage(HDC hdc)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    PrintJob* job = JobOf(hdc);
    if (!job || !job->inDoc || job->inPage)
        return SP_ERROR;
    // The page starts white, so untouched areas print as blank paper.
    job->page.Resize(kPrinterWidth, kPrinterHeight, 0xffffff);
    job->inPage = true;
    // Each page starts with the DC's defaults for mapping and position.
    DcState* dc = FindDc(hdc);
    dc->a.mapMode = MM_TEXT;
    dc->a.viewportOrg = dc->a.windowOrg = POINT{};
    return 1;
}

int EndPage(HDC hdc)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    PrintJob* job = JobOf(hdc);
    if (!job || !job->inPage)
        return SP_ERROR;
    Surface& s = job->page;
    // The image borrows the page's pixels without copying them, so it must be destroyed before the
    // page is resized below. RGB24 uses 32 bits per pixel and ignores the top byte, which fits
    // 0x00RRGGBB.
    cairo_surface_t* image =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(s.pixels.data()),
                                            CAIRO_FORMAT_RGB24, s.width, s.height, s.width * 4);
    cairo_t* cr = cairo_create(job->pdf->surface);
    // One page pixel becomes 72 / 300 = 0.24 points, so the bitmap exactly covers the PDF page.
    cairo_scale(cr, kPointsPerInch / kPrinterDpi, kPointsPerInch / kPrinterDpi);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_paint(cr);
    cairo_show_page(cr);
    bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_destroy(image);
    // The page is closed even when painting failed; the document stays open for the caller to end
    // or abort.
    job->inPage = false;
    job->page.Resize(0, 0);
    if (!ok)
        return SP_ERROR;
    ++job->pages;
    return 1;
}

int EndDoc(HDC hdc)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    PrintJob* job = JobOf(hdc);
    if (!job || !job->inDoc)
        return SP_ERROR;
    // A page still open is finished first. If that fails, the whole document is dropped.
    if (job->inPage && EndPage(hdc) <= 0) {
        AbortJob(*job);
        return SP_ERROR;
    }
    // Finishing writes out the rest of the PDF, so write errors may show only in the status read
    // after it.
    cairo_surface_finish(job->pdf->surface);
    bool ok = cairo_surface_status(job->pdf->surface) == CAIRO_STATUS_SUCCESS;
    job->pdf.reset();
    job->inDoc = false;
    if (!ok || std::rename(job->tempPath.c_str(), job->finalPath.c_str()) != 0) {
        std::remove(job->tempPath.c_str());
        return SP_ERROR;
    }
    lastPrinted = job->finalPath;
    // Automation reads printed documents from the log.
    std::fprintf(stderr, "print: %d page(s) written to %s\n", job->pages, job->finalPath.c_str());
    return 1;
}

int AbortDoc(HDC hdc)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    PrintJob* job = JobOf(hdc);
    if (!job || !job->inDoc)
        return SP_ERROR;
    AbortJob(*job);
    return 1;
}

std::string LastPrintedFile()
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    return lastPrinted;
}

} // namespace win
