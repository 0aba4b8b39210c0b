#include "FuzzTarget.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

std::string g_scratch;

// Every folder the decoders may write to (protocol log, settings, history) points into a private
// temporary folder, so no input touches the user's files.
void Isolate()
{
    if (!g_scratch.empty())
        return;
    char folder[] = "/tmp/talvora-fuzz-XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("mkdtemp");
        std::exit(2);
    }
    g_scratch = folder;
    setenv("XDG_DATA_HOME", (g_scratch + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (g_scratch + "/config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", g_scratch.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "talvora-fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

const std::string kWriteSeeds = "-write_seeds=";

void WriteSeeds(const std::string& folder)
{
    for (const fuzz::Seed& seed : fuzz::Seeds()) {
        std::ofstream out(folder + "/" + seed.name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(seed.bytes.data()),
                  static_cast<std::streamsize>(seed.bytes.size()));
    }
}

} // namespace

std::string fuzz::ScratchFolder()
{
    return g_scratch;
}

#ifdef TALVORA_LIBFUZZER

// -write_seeds=FOLDER writes the seed corpus and ends; every other flag is libFuzzer's.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Isolate();
    for (int i = 1; i < *argc; ++i) {
        const std::string arg = (*argv)[i];
        if (arg.rfind(kWriteSeeds, 0) == 0) {
            WriteSeeds(arg.substr(kWriteSeeds.size()));
            std::exit(0);
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::One(data, size);
    return 0;
}

#else

// The replay program: every seed, then every file named on the command line (or, with
// -write_seeds=FOLDER, only writes the seeds).
int main(int argc, char** argv)
{
    Isolate();
    if (argc == 2 && std::string(argv[1]).rfind(kWriteSeeds, 0) == 0) {
        WriteSeeds(std::string(argv[1]).substr(kWriteSeeds.size()));
        return 0;
    }
    int inputs = 0;
    for (const fuzz::Seed& seed : fuzz::Seeds()) {
        fuzz::One(seed.bytes.data(), seed.bytes.size());
        ++inputs;
    }
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
        fuzz::One(bytes.data(), bytes.size());
        ++inputs;
    }
    std::printf("%d inputs replayed\n", inputs);
    return 0;
}

#endif
