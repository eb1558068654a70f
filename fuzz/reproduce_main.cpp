// Runs a fuzz target without libFuzzer: every file named on the command line, and every file in a
// folder named there, is fed to the target once. A failed check of the target traps, so a crash
// input that still breaks it ends this program abnormally. Missing folders are skipped, so a target
// without saved crash inputs needs none.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

bool RunFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return false;
    }
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A copy of exactly the input's size, so that a read past its end is one the sanitizers see.
    std::vector<uint8_t> input(bytes.begin(), bytes.end());
    std::fprintf(stderr, "running %s (%zu bytes)\n", file.c_str(), input.size());
    // libFuzzer never hands over a null pointer, not even for an empty input.
    static const uint8_t none = 0;
    LLVMFuzzerTestOneInput(input.empty() ? &none : input.data(), input.size());
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    int run = 0;
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path arg(argv[i]);
        std::error_code error;
        if (std::filesystem::is_directory(arg, error)) {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(arg))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            for (const auto& file : files) {
                ok = RunFile(file) && ok;
                ++run;
            }
        } else if (std::filesystem::exists(arg, error)) {
            ok = RunFile(arg) && ok;
            ++run;
        }
    }
    std::fprintf(stderr, "%d inputs run\n", run);
    // No input at all means the seeds were not found: that is a broken test, not a clean run.
    return ok && run > 0 ? 0 : 1;
}
