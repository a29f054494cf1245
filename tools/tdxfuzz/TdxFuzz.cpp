// Arbitrary bytes through the reader: the header check, every string and
// type table, and a walk of everything reachable from the root, in each of
// the reader's modes. Bad content may raise the reader's text errors;
// anything else (a crash, a sanitizer report, another exception, a hang)
// is a fault. The same bytes also go through the decoder of a scene's
// tile-layer file (".scn"), which must stop short of the end, never past it.

#include "runtime/ScriptError.h"
#include "tdx/core/TdxTypedefSet.h"
#include "tdx/io/ByteBuffer.h"
#include "tdx/io/TdxReader.h"
#include "tdxwriter/TdxWalker.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#if __has_include("com/tessary/io/tdx/Typedefs.h")
#include "com/tessary/io/tdx/Typedefs.h"
static const tdx::core::TdxTypedefSet& typeSet() { return com::tessary::io::tdx::Typedefs::get(); }
#else
static const tdx::core::TdxTypedefSet& typeSet() {
    static const tdx::core::TdxTypedefSet set;
    return set;
}
#endif

#if __has_include("com/tessary/io/tdx/Typedefs.h")
#include "tdx/core/TdxTypes.h"
#include "tdxwriter/TdxWriter.h"

// Well-formed files to start from: a resource list, a scene with layers
// and shapes, and the same with stored type information.
static void writeSeeds(const std::string& dir) {
    using tdx::core::TdxTypes;
    for (int stored = 0; stored < 2; ++stored) {
        auto w = tdxwriter::TdxWriter::create(typeSet());
        std::int32_t durations = w->writeList(*TdxTypes::INTEGER, {10, 20, 30});
        std::int32_t points = w->allocateList(w->recordType("TdxPoint"), 3);
        std::int32_t poly = w->writeRecord("TdxPolygon", {{"points", points}});
        std::int32_t region = w->writeRecord("TdxRegion", {{"id", 1}, {"shape", w->recordRef("TdxPolygon", poly)}});
        std::int32_t regions = w->allocateList(w->recordType("TdxRegion"), 1);
        w->setField(w->recordType("TdxRegion"), w->elementAt(regions, 0), "name", "r");
        std::int32_t layer = w->writeRecord("TdxInteractiveLayer", {{"name", "main"}, {"id", 0}});
        std::int32_t layers = w->writeList(*TdxTypes::DYNAMIC, {w->recordRef("TdxInteractiveLayer", layer), 3, 2.5, "x", true});
        std::int32_t scene = w->writeRecord("TdxScene", {{"name", "Scene"}, {"layers", layers},
                                                         {"regions", regions}, {"atlasMembers", durations}});
        (void)region;
        std::int32_t music = w->writeRecord("TdxMusic", {{"id", 4}, {"name", "m"}});
        std::int32_t bg = w->writeRecord("TdxBackground", {{"id", 5}, {"durations", durations}});
        std::int32_t root = w->writeList(*TdxTypes::DYNAMIC, {w->recordRef("TdxScene", scene), w->recordRef("TdxMusic", music),
                                                              w->recordRef("TdxBackground", bg)});
        w->setRootList(root);
        if (stored) w->setStoredTypes(tdxwriter::TdxWriter::describe(typeSet()));
        auto bytes = w->finish();
        std::ofstream(dir + "/seed-" + std::to_string(stored) + ".tdx", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}

#include "com/tessary/io/TileLayerFile.h"

namespace {
// Counts what the decoder hands out; every run must lie inside the bytes.
class RunCounter final : public com::tessary::io::TileLayerFile::Visitor {
public:
    void block(int, int) override { ++blocks; }
    void run(const com::tessary::io::TileLayerFile::Run&) override { ++runs; }
    long blocks = 0, runs = 0;
};

void decodeTileLayers(const std::uint8_t* data, std::size_t size) {
    // The block count comes from the scene record, outside the file: try a
    // few, the first byte's among them.
    for (int count : {0, 1, 3, size > 0 ? data[0] % 64 : 2, 1 << 20}) {
        RunCounter counter;
        (void)com::tessary::io::TileLayerFile::read(data, static_cast<std::int64_t>(size), count, counter);
        if (counter.runs * 8 + counter.blocks * 8 > static_cast<long>(size)) std::abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* dir = std::getenv("TDX_FUZZ_SEED_DIR")) writeSeeds(dir);
    return 0;
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
#if __has_include("com/tessary/io/tdx/Typedefs.h")
    decodeTileLayers(data, size);
#endif
    std::vector<std::uint8_t> bytes(data, data + size);
    // Let inputs that start with a wrong hash still reach the rest: the
    // first input byte picks whether to patch in the set's hash.
    if (size >= 8 && (data[0] & 0x80)) {
        auto h = static_cast<std::uint32_t>(typeSet().getHash());
        bytes[0] = 0;
        bytes[4] = static_cast<std::uint8_t>(h >> 24);
        bytes[5] = static_cast<std::uint8_t>(h >> 16);
        bytes[6] = static_cast<std::uint8_t>(h >> 8);
        bytes[7] = static_cast<std::uint8_t>(h);
    }
    auto buffer = tdx::io::ByteBuffer::make(std::move(bytes), "fuzz.tdx");
    for (int mode = 0; mode < 4; ++mode) {
        bool stored = mode & 1, eager = mode & 2;
        auto reader = std::make_shared<tdx::io::TdxReader>(typeSet(), stored, eager);
        try {
            (void)reader->canRead(buffer);
            reader->readData(buffer);
            tdxwriter::TdxWalker walker(20000);
            walker.walk(reader->getRoot());
        } catch (const rt::ScriptError&) {
        }
    }
    return 0;
}
