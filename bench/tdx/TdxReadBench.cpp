// Reading a 10 MB file of 100,000 records in place, every field of every
// record, against a plain copy of the same bytes.

#include "tdx/core/ComposedType.h"
#include "tdx/core/TdxTypedefSet.h"
#include "tdx/core/TdxTypes.h"
#include "tdx/io/TdxIntList.h"
#include "tdx/io/TdxList.h"
#include "tdx/io/TdxReader.h"
#include "tdxwriter/TdxWalker.h"
#include "tdxwriter/TdxWriter.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <cstring>

namespace {

using namespace tdx;
using core::TdxTypes;

constexpr int RECORDS = 100000;
constexpr int VALUES = 20;

// id, flag, x, y, name, values: 21 bytes plus a list of 20 integers (88).
class BenchTypedefs : public core::TdxTypedefSet {
public:
    // The fields are created in the order in which they lie in the record: id at 0, flag at 4, x
    // at 5, y at 9, name at 13, values at 17, 21 bytes in all. BM_HandDecodedSameFields has these
    // offsets written into its loop, so a change here must be made there too.
    BenchTypedefs() {
        record->setInstantiator([](const io::TdxIOPtr& r) { return std::make_shared<core::TdxObject>(r); });
        id = record->createField("id", TdxTypes::INTEGER.get());
        flag = record->createField("flag", TdxTypes::BOOLEAN.get());
        x = record->createField("x", TdxTypes::FLOAT.get());
        y = record->createField("y", TdxTypes::FLOAT.get());
        name = record->createField("name", TdxTypes::STRING.get());
        values = record->createField("values", TdxTypes::LIST.get());
        // Comes after the last createField. Called from this constructor's body, virtual calls
        // reach the overrides of this class, which they would not do from the base constructor.
        build();
    }
    void addTypes() override { types.push_back(record); }
    std::int32_t getHash() const override { return 77; }

    core::ComposedTypePtr record = std::make_shared<core::ComposedType>("BenchRecord");
    core::TdxFieldPtr id, flag, x, y, name, values;
};

const BenchTypedefs& benchSet() {
    static const BenchTypedefs set;
    return set;
}

const std::shared_ptr<const io::ByteBuffer>& benchFile() {
    // Built on the first call and then kept, so all benchmarks here read the same bytes. Each
    // calls benchFile() before its timed loop, which keeps the writing out of the figures.
    static const auto file = [] {
        const auto& set = benchSet();
        auto w = tdxwriter::TdxWriter::create(set);
        std::int32_t list = w->allocateList(*set.record, RECORDS);
        for (int i = 0; i < RECORDS; ++i) {
            std::int32_t at = w->elementAt(list, i);
            w->setField(*set.record, at, "id", i);
            w->setField(*set.record, at, "flag", i % 2 == 0);
            w->setField(*set.record, at, "x", i * 0.5);
            w->setField(*set.record, at, "y", -i * 0.25);
            // Names repeat every 1,000 records, so records 5 and 1005 are both "record 5".
            w->setField(*set.record, at, "name", "record " + std::to_string(i % 1000));
            std::vector<rt::Dynamic> values;
            for (int k = 0; k < VALUES; ++k) values.emplace_back(i + k);
            // The integers are a list of their own, and the record holds only its address. With 8
            // bytes before the elements, 20 integers take 8 + 20 * 4 = 88 bytes.
            w->setField(*set.record, at, "values", w->writeList(*TdxTypes::INTEGER, values));
        }
        w->setRootList(list);
        return w->finishBuffer("bench.tdx");
    }();
    return file;
}

void BM_TdxReadEveryField(benchmark::State& state) {
    const auto& set = benchSet();
    const auto& file = benchFile();
    for (auto _ : state) {
        // A new reader for each iteration, so attaching it to the file is timed too and nothing
        // carries over from the pass before.
        auto reader = std::make_shared<io::TdxReader>(set, false, true);
        reader->readData(file);
        auto root = reader->getRoot().as<io::TdxList>();
        // One view is made per pass and pointed at each record's list with setAddress(), instead
        // of making a list object per record.
        io::TdxIntList values(reader);
        std::int64_t sum = 0;
        double fsum = 0;
        for (int i = 0; i < root->length(); ++i) {
            // getNextObject() moves the list on by itself; i only counts. The record's address
            // plus a field's offset is where that field is read.
            std::int32_t at = root->getNextObject()->getAddress();
            sum += reader->readInt(at + set.id->address);
            sum += reader->readBool(at + set.flag->address);
            fsum += reader->readFloat(at + set.x->address) + reader->readFloat(at + set.y->address);
            sum += static_cast<std::int64_t>(reader->readString(at + set.name->address).size());
            values.setAddress(reader->readInt(at + set.values->address));
            for (int k = 0; k < values.length(); ++k) sum += values.readInt();
        }
        // The sums have no other use, so without these two lines the compiler could drop the
        // reads.
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(fsum);
    }
    state.SetBytesProcessed(state.iterations() * file->length());
    state.counters["file_mb"] = static_cast<double>(file->length()) / 1e6;
}
BENCHMARK(BM_TdxReadEveryField)->Unit(benchmark::kMillisecond);

// Goes through the same file from its root with the generic walker, which is told no field names
// here, to set beside the typed reads above.
void BM_TdxWalkEverything(benchmark::State& state) {
    const auto& file = benchFile();
    for (auto _ : state) {
        auto reader = std::make_shared<io::TdxReader>(benchSet(), false, true);
        reader->readData(file);
        tdxwriter::TdxWalker walker(1LL << 40);
        walker.walk(reader->getRoot());
        benchmark::DoNotOptimize(walker.values());
    }
    state.SetBytesProcessed(state.iterations() * file->length());
}
BENCHMARK(BM_TdxWalkEverything)->Unit(benchmark::kMillisecond);

// The same fields decoded straight from the bytes with the layout written
// into the loop: no views, no checks. What reading in place costs at the
// least on this machine, next to the copy below.
std::uint32_t bigEndianAt(const std::uint8_t* p) {
    std::uint32_t v;
    // Records of 21 bytes leave most integers unaligned, so the word is copied out instead of read
    // through a cast pointer. The swap expects a little-endian machine.
    std::memcpy(&v, p, 4);
    return __builtin_bswap32(v);
}

void BM_HandDecodedSameFields(benchmark::State& state) {
    const auto& file = benchFile();
    const std::uint8_t* b = file->bytes();
    for (auto _ : state) {
        std::int64_t sum = 0;
        double fsum = 0;
        // The word at 12 leads to the string table, whose entries begin 4 bytes in; the word at 20
        // is the address of the root list.
        const std::uint8_t* strings = b + bigEndianAt(b + 12) + 4;
        std::uint32_t root = bigEndianAt(b + 20);
        std::uint32_t n = bigEndianAt(b + root);
        // A list begins with its length, and its elements start 8 bytes in.
        const std::uint8_t* record = b + root + 8;
        // The step is the record size and must match BenchTypedefs.
        for (std::uint32_t i = 0; i < n; ++i, record += 21) {
            sum += static_cast<std::int32_t>(bigEndianAt(record));
            sum += record[4] != 0;
            fsum += static_cast<double>(std::bit_cast<float>(bigEndianAt(record + 5))) +
                    static_cast<double>(std::bit_cast<float>(bigEndianAt(record + 9)));
            // A string's length, through the string table.
            sum += static_cast<std::int32_t>(bigEndianAt(b + bigEndianAt(strings + 4 * bigEndianAt(record + 13))));
            const std::uint8_t* list = b + bigEndianAt(record + 17);
            std::uint32_t m = bigEndianAt(list);
            // The last of 20 integers is read at 8 + 4 * 19 = 84, which ends the list's 88 bytes.
            for (std::uint32_t k = 0; k < m; ++k) sum += static_cast<std::int32_t>(bigEndianAt(list + 8 + 4 * k));
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(fsum);
    }
    state.SetBytesProcessed(state.iterations() * file->length());
}
BENCHMARK(BM_HandDecodedSameFields)->Unit(benchmark::kMillisecond);

void BM_MemcpySameBytes(benchmark::State& state) {
    const auto& file = benchFile();
    // Allocated and zeroed before the loop, so only the copying is timed.
    std::vector<std::uint8_t> copy(static_cast<std::size_t>(file->length()));
    for (auto _ : state) {
        std::memcpy(copy.data(), file->bytes(), copy.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * file->length());
}
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMillisecond);

}  // namespace
