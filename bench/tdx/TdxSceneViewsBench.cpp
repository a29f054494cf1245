// A 10 MB scene file of 100,000 actor instances, each with one behaviour
// snippet of two attribute values, read through the generated views: every
// field of every record, the way the scene loader walks it.

#include "com/tessary/io/tdx/Typedefs.h"
#include "com/tessary/io/tdx/scene/TdxActorInstance.h"
#include "com/tessary/io/tdx/scene/TdxScene.h"
#include "com/tessary/io/tdx/snippet/TdxAttribute.h"
#include "com/tessary/io/tdx/snippet/TdxSnippet.h"
#include "tdx/core/TdxTypes.h"
#include "tdx/io/TdxReader.h"
#include "tdxwriter/TdxWriter.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

using namespace com::tessary::io::tdx;
using tdx::core::TdxTypes;

constexpr int INSTANCES = 100000;

// The file is written on the first call and shared by both benchmarks, which fetch it before their
// timed loops begin.
const std::shared_ptr<const tdx::io::ByteBuffer>& sceneFile() {
    static const auto file = [] {
        auto w = tdxwriter::TdxWriter::create(Typedefs::get());
        const auto& instanceType = w->recordType("TdxActorInstance");
        const auto& snippetType = w->recordType("TdxSnippet");
        const auto& attributeType = w->recordType("TdxAttribute");
        // Space for all instances is set aside first. Each pass then writes from the inside out,
        // attributes, snippet, instance, because a parent field stores the address of a list that
        // must already exist.
        std::int32_t instances = w->allocateList(instanceType, INSTANCES);
        for (int i = 0; i < INSTANCES; ++i) {
            std::int32_t attributes = w->allocateList(attributeType, 2);
            for (int k = 0; k < 2; ++k) {
                std::int32_t a = w->elementAt(attributes, k);
                w->setField(attributeType, a, "id", k);
                w->setField(attributeType, a, "type", k ? "number" : "text");
                // Attribute 0 is the text "value" and attribute 1 a number, i * 0.5, so both kinds
                // of value are decoded. Both branches are wrapped in Dynamic because the
                // conditional needs one common type.
                w->setField(attributeType, a, "value", k ? rt::Dynamic(i * 0.5) : rt::Dynamic("value"));
            }
            std::int32_t snippets = w->allocateList(snippetType, 1);
            w->setField(snippetType, w->elementAt(snippets, 0), "id", i % 50);
            w->setField(snippetType, w->elementAt(snippets, 0), "enabled", true);
            w->setField(snippetType, w->elementAt(snippets, 0), "properties", attributes);
            std::int32_t at = w->elementAt(instances, i);
            w->setField(instanceType, at, "aid", i % 300);
            w->setField(instanceType, at, "id", i);
            w->setField(instanceType, at, "name", "Actor " + std::to_string(i % 100));
            w->setField(instanceType, at, "x", i % 4000);
            // Instances fill rows of 4,000: number 8005 is at x = 5, y = 2. Angle, customized,
            // groupID and z are read by the benchmark but not set here.
            w->setField(instanceType, at, "y", i / 4000);
            w->setField(instanceType, at, "scaleX", 1.0);
            w->setField(instanceType, at, "scaleY", 1.0);
            w->setField(instanceType, at, "snippets", snippets);
        }
        // The scene record comes last, since it takes the address of the finished instance list,
        // and is then made the root.
        std::int32_t scene = w->writeRecord("TdxScene", {{"name", "Bench"}, {"actorInstances", instances}});
        w->setRootRecord(w->recordType("TdxScene"), scene);
        return w->finishBuffer("scene-bench.tdx");
    }();
    return file;
}

void BM_TdxSceneViewsEveryField(benchmark::State& state) {
    const auto& file = sceneFile();
    for (auto _ : state) {
        // Made anew for each iteration, so that opening the file is part of the measured time.
        auto reader = std::make_shared<tdx::io::TdxReader>(Typedefs::get(), false, true);
        reader->readData(file);
        auto scene = reader->getRoot().as<scene::TdxScene>();
        auto& instances = scene->getActorInstances();
        std::int64_t sum = 0;
        double fsum = 0;
        for (int i = 0; i < instances.length(); ++i) {
            // next() moves the list on, and the index only counts. Each reference is used up
            // before the same list advances again, so nothing here relies on a view staying valid
            // beyond its own turn; keep to that when adding reads.
            auto& a = instances.next<scene::TdxActorInstance>();
            fsum += a.getAngle() + a.getScaleX() + a.getScaleY();
            sum += a.getAid() + a.getCustomized() + a.getGroupID() + a.getId() + a.getX() + a.getY() + a.getZ();
            sum += static_cast<std::int64_t>(a.getName().size());
            auto& snippets = a.getSnippets();
            // With one snippet and two attributes per instance, a pass goes through 100,000
            // instances, 100,000 snippets and 200,000 attributes.
            for (int s = 0; s < snippets.length(); ++s) {
                auto& snippet = snippets.next<snippet::TdxSnippet>();
                sum += snippet.getId() + snippet.getEnabled();
                auto& props = snippet.getProperties();
                for (int p = 0; p < props.length(); ++p) {
                    auto& attr = props.next<snippet::TdxAttribute>();
                    sum += attr.getId() + static_cast<std::int64_t>(attr.getType().size());
                    rt::Dynamic v = attr.getValue();
                    // Reduces the decoded value to 0 or 1, which makes the sum depend on
                    // getValue() whatever the value's type.
                    sum += v.isString() ? 1 : 0;
                }
            }
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(fsum);
    }
    // Counts the whole file once per iteration, as the copy below does, so the two byte rates can
    // be compared directly.
    state.SetBytesProcessed(state.iterations() * file->length());
    state.counters["file_mb"] = static_cast<double>(file->length()) / 1e6;
}
BENCHMARK(BM_TdxSceneViewsEveryField)->Unit(benchmark::kMillisecond);

void BM_MemcpySceneFile(benchmark::State& state) {
    const auto& file = sceneFile();
    // Made before the loop, so neither the allocation nor the zero fill is timed.
    std::vector<std::uint8_t> copy(static_cast<std::size_t>(file->length()));
    for (auto _ : state) {
        std::memcpy(copy.data(), file->bytes(), copy.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * file->length());
}
BENCHMARK(BM_MemcpySceneFile)->Unit(benchmark::kMillisecond);

}  // namespace
