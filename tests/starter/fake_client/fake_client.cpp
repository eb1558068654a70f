// Stands in for "halvex.exe" (and "kvxstarter.exe") in the starter's whole-run tests: it carries a
// version block like the real programs and writes its working folder and parameters, one a line,
// into "client_run.txt" in its working folder.
#include <unistd.h>

#include <climits>
#include <cstdio>

int main(int argc, char** argv) {
    char cwd[PATH_MAX] = {};
    if (!getcwd(cwd, sizeof cwd))
        return 1;
    std::FILE* out = std::fopen("client_run.txt.part", "w");
    if (!out)
        return 1;
    std::fprintf(out, "%s\n", cwd);
    for (int i = 1; i < argc; ++i)
        std::fprintf(out, "%s\n", argv[i]);
    std::fclose(out);
    // Appears whole, so that a waiting test never reads half of it.
    return std::rename("client_run.txt.part", "client_run.txt") == 0 ? 0 : 1;
}
