// Replays every file of the given corpus folders through LLVMFuzzerTestOneInput, then
// mutates them (bit flips, byte sets, truncation, splices, random inserts) with a fixed
// seed until --runs or --seconds is reached. Deterministic, so a failure repeats.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

// Defined by the fuzz target this driver is linked with.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Bytes = std::vector<uint8_t>;

// Stream-buffer iterators keep whitespace bytes, which >> would skip. A file that cannot be opened
// adds an empty input.
void AddFile(const std::filesystem::path& p, std::vector<Bytes>& corpus)
{
    std::ifstream in(p, std::ios::binary);
    corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Run(const Bytes& b)
{
    // A copy in a buffer of its exact size, so reads past the end are caught by ASan.
    std::unique_ptr<uint8_t[]> buf(new uint8_t[b.size() ? b.size() : 1]);
    // An empty vector may have a null data(), which memcpy must not be given, so nothing is copied
    // then.
    if (!b.empty())
        std::memcpy(buf.get(), b.data(), b.size());
    LLVMFuzzerTestOneInput(buf.get(), b.size());
}

// Works on a copy of one corpus entry, so the corpus stays as loaded, and makes 1 to 8 edits that
// build on each other. The tests for empty data also keep % from dividing by zero. Adding or
// reordering a draw from rng changes the inputs that follow for the same seed.
Bytes Mutate(const std::vector<Bytes>& corpus, std::mt19937& rng)
{
    Bytes b = corpus.empty() ? Bytes{} : corpus[rng() % corpus.size()];
    int edits = 1 + static_cast<int>(rng() % 8);
    for (int i = 0; i < edits; ++i) {
        switch (rng() % 6) {
        case 0:
            if (!b.empty())
                b[rng() % b.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
            break;
        case 1:
            if (!b.empty())
                b[rng() % b.size()] = static_cast<uint8_t>(rng());
            break;
        case 2:
            // The new length is below the old one, so this shortens the data; one byte becomes
            // none.
            if (!b.empty())
                b.resize(rng() % b.size());
            break;
        case 3: {
            // The + 1 makes the end a possible place, so bytes can be appended too.
            size_t at = b.empty() ? 0 : rng() % (b.size() + 1);
            size_t n = 1 + rng() % 16;
            Bytes ins(n);
            for (auto& c : ins)
                c = static_cast<uint8_t>(rng());
            b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), ins.begin(), ins.end());
            break;
        }
        case 4:
            if (!corpus.empty()) {
                const Bytes& o = corpus[rng() % corpus.size()];
                if (!o.empty()) {
                    // Inserts the tail of another entry: from 7 in an entry of 10 bytes gives its
                    // last 3. The source is in the corpus and not in b, so growing b leaves the
                    // source iterators valid.
                    size_t from = rng() % o.size();
                    size_t at = b.empty() ? 0 : rng() % (b.size() + 1);
                    b.insert(b.begin() + static_cast<std::ptrdiff_t>(at),
                             o.begin() + static_cast<std::ptrdiff_t>(from), o.end());
                }
            }
            break;
        default:
            if (!b.empty()) {
                static const uint8_t interesting[] = {0, 1, 0x7f, 0x80, 0xff, '%', '&', '=', '\n', '\r'};
                // sizeof serves as the element count because the elements are single bytes.
                b[rng() % b.size()] = interesting[rng() % sizeof interesting];
            }
            break;
        }
    }
    return b;
}

} // namespace

int main(int argc, char** argv)
{
    long runs = 20000;
    double seconds = 5;
    std::vector<Bytes> corpus;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a.rfind("--runs=", 0) == 0)
            runs = std::atol(a.c_str() + 7);
        else if (a.rfind("--seconds=", 0) == 0)
            seconds = std::atof(a.c_str() + 10);
        else if (std::filesystem::is_directory(a)) {
            std::vector<std::filesystem::path> files;
            for (auto& e : std::filesystem::directory_iterator(a))
                if (e.is_regular_file())
                    files.push_back(e.path());
            // Directory order is unspecified; without sorting, the same seed could pick different
            // files on another machine.
            std::sort(files.begin(), files.end());
            for (auto& f : files)
                AddFile(f, corpus);
        } else if (std::filesystem::is_regular_file(a))
            AddFile(a, corpus);
    }
    // The empty input is run even when no corpus was given.
    Run(Bytes{});
    for (const auto& c : corpus)
        Run(c);
    std::mt19937 rng(12345);
    auto start = std::chrono::steady_clock::now();
    long done = 0;
    for (; done < runs; ++done) {
        // The clock is read once in 256 runs to keep its cost down, so the time limit can be
        // overrun by up to 255 runs. The limit decides how many inputs are run, not which ones or
        // in what order.
        if ((done & 255) == 0 &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > seconds)
            break;
        Run(Mutate(corpus, rng));
    }
    std::printf("fuzz: %zu corpus inputs, %ld mutated runs, no finding\n", corpus.size(), done);
    return 0;
}
