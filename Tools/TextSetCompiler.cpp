// Compiles a UTF-8 text-set source into a ".tsf" text set:
//   lvTextSetCompiler [--set <number>] <source> <output.tsf>
#include "Engine/App/Gf/gfTextSet.h"
#include "Engine/Core/Env/envExceptionX.h"
#include "Tools/TextSet/toolTextSetSource.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// Shared result for bad arguments: usage on stderr and exit code 2, apart from the 1 used for
// read, parse and write failures.
int Usage() {
    std::fputs("usage: lvTextSetCompiler [--set <number>] <source> <output.tsf>\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    u32 setNumber = gfTextSetNumber;
    int arg = 1;
    // "--set" counts only as the first argument and only when something follows it; "prog --set"
    // leaves arg at 1, so the count below sees one positional argument and prints usage.
    if (arg + 1 < argc && std::strcmp(argv[arg], "--set") == 0) {
        setNumber = static_cast<u32>(std::strtoul(argv[arg + 1], nullptr, 10));
        arg += 2;
    }
    // Exactly two positional arguments must remain, e.g. "--set 5 a.txt b.tsf" gives set 5, source
    // a.txt, output b.tsf.
    if (argc - arg != 2)
        return Usage();
    const std::string source = argv[arg], output = argv[arg + 1];

    // Binary mode hands the parser the file's bytes unchanged, line endings included.
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", source.c_str());
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    try {
        toolWriteTextSet(output, setNumber, toolParseTextSetSource(text.str(), source));
    } catch (const toolSourceError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    } catch (const envExceptionX& e) {
        std::fprintf(stderr, "%s: cannot be written (error 0x%08X)\n", output.c_str(), e.GetCode());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: cannot be written: %s\n", output.c_str(), e.what());
        return 1;
    }
    return 0;
}
