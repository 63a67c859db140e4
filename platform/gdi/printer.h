// The printer: an A4 page at 300 dots per inch, rendered into a 32-bit page surface
// and written page by page into a PDF file through cairo.
#pragma once

#include <memory>
#include <string>

#include "platform/win/surface.h"

namespace win::gdi {

inline constexpr int kPrinterDpi = 300;
inline constexpr int kPrinterWidth = 2480;  // 210 mm
inline constexpr int kPrinterHeight = 3508; // 297 mm

struct PdfWriter;

struct PrintJob {
    bool inDoc = false;
    bool inPage = false;
    int pages = 0;
    std::string tempPath;
    std::string finalPath;
    Surface page;
    std::shared_ptr<PdfWriter> pdf;
};

void AbortJob(PrintJob& job);

} // namespace win::gdi
