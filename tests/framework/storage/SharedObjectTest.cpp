/*
 * Exercises stored objects by name: data set on an object is encoded, written to a file under
 * BK_STORAGE_DIR and decoded when the name is opened afresh. Within one process the same name
 * gives the same object, so tests that need a real read do their writing in a forked child, or
 * place a file by hand before opening it. The codec is also driven directly with damaged, cyclic
 * and deeply nested data. One long test kills writers while they flush and checks that the file
 * left behind is whole.
 */
#include "framework/storage/SharedObject.h"
#include "framework/storage/SharedObjectCodec.h"
#include "framework/system/FileSystem.h"
#include "framework/utils/Json.h"

#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Map.h"
#include "runtime/Record.h"
#include "runtime/ScriptError.h"
#include "runtime/Trace.h"
#include "runtime/ValueRelease.h"
#include "support/Reproducers.h"
#include "support/ScratchFolder.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/wait.h>
#include <unistd.h>

namespace shared_object_test {

namespace {

// A registered class to save and restore. The counter rises only in the int constructor, so a
// count that stays put after a load shows that the object was rebuilt without it and then had its
// fields filled.
class SaveProbe final : public rt::Object {
public:
    static inline int constructed = 0;
    explicit SaveProbe(rt::EmptyInstance) {}
    explicit SaveProbe(int n) : level(n) { ++constructed; }
    int level = 0;
    double best = 0;
    rt::Dynamic items;
};

// A namespace-scope constant, so the class is registered before the tests run; the codec can then
// save it by its name and these fields.
const bool registered = rt::ClassBuilder<SaveProbe>("test.fw.SaveProbe")
                            .constructor<int>()
                            .field<&SaveProbe::level>("level")
                            .field<&SaveProbe::best>("best")
                            .field<&SaveProbe::items>("items")
                            .done();

class SharedObjectTest : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("BK_STORAGE_DIR", dir.path().c_str(), 1); }
    void TearDown() override { ::unsetenv("BK_STORAGE_DIR"); }

    // Runs `body` in a child process, so what it opens is new to that process
    // and what it writes reaches this one only through the file.
    template <class F>
    static int inChild(F body) {
        pid_t pid = ::fork();
        if (pid == 0) {
            // 0 means the body finished and 3 that it threw; bodies use other codes for their own
            // checks, as a failed expectation recorded in the child would be lost with it. The
            // child leaves by _exit, so it neither returns into the test runner nor runs exit
            // handlers that might write files.
            int code = 0;
            try {
                body();
            } catch (...) {
                code = 3;
            }
            ::_exit(code);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child ended by a signal gives -1, so a crash cannot pass for success.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    static std::string unique(const std::string& base) {
        // An object opened earlier in this process may be handed out again for the same name, so a
        // reused name could bring back old data. In process 4711 the first call, with "late",
        // gives "late4711_0".
        static int n = 0;
        return base + std::to_string(::getpid()) + "_" + std::to_string(n++);
    }

    testsupport::ScratchFolder dir{"storage"};
};

TEST_F(SharedObjectTest, RefusedNamesRaiseTheStorageError) {
    for (std::string name : {"", "a b", "a~", "%", "&x", "back\\slash", "semi;", "co:lon", "q\"", "q'", "a,b", "<", ">", "what?", "#1", "/", "a/b", "..", "../up", "dir/../name"}) {
        try {
            fw::SharedObject::getLocal(name);
            ADD_FAILURE() << "accepted '" << name << "'";
        } catch (const rt::ScriptError& e) {
            EXPECT_EQ(e.message(), "Error #2134: Cannot create SharedObject.");
        }
    }
    auto dotted = fw::SharedObject::getLocal(unique(".hidden.name"));
    dotted->data()->setField("x", 1);
    dotted->flush();
    // Neither a refused name such as "a/b" nor the dotted one may have left a folder behind.
    for (auto& e : std::filesystem::directory_iterator(dir.path())) EXPECT_TRUE(e.is_regular_file()) << e.path();
}

TEST_F(SharedObjectTest, SameNameSameObjectAndEmptyDataWritesNothing) {
    std::string name = unique("_jc-pad");
    auto a = fw::SharedObject::getLocal(name);
    EXPECT_EQ(fw::SharedObject::getLocal(name), a);
    EXPECT_TRUE(a->data()->entries().empty());
    EXPECT_EQ(a->flush(), 0);
    EXPECT_FALSE(fw::FileSystem::exists(fw::SharedObject::fileFor(name)));
}

TEST_F(SharedObjectTest, EveryKindOfValueSurvivesASecondProcess) {
    std::string name = unique("mySave");
    ASSERT_EQ(inChild([&] {
                  auto so = fw::SharedObject::getLocal(name);
                  auto d = so->data();
                  // One list is placed in four spots: a field, a map, a record and the probe. They
                  // must come back as one list again, not as four equal copies.
                  auto shared = rt::Array::of({1, "two"});
                  auto smap = rt::Map::make();
                  smap->set("up", rt::Array::of({"W", "Up"}));
                  auto imap = rt::Map::make(rt::Map::KeyKind::Int);
                  imap->set(3, shared);
                  auto probe = std::make_shared<SaveProbe>(4);
                  probe->best = 12.5;
                  probe->items = shared;
                  d->setField("Death Counter", 3);
                  // A whole number held as a float has to come back as a float, not as the int 3.
                  d->setField("ratio", 3.0);
                  d->setField("nan", std::nan(""));
                  d->setField("flag", true);
                  d->setField("nothing", rt::Dynamic());
                  d->setField("text", "h\xC3\xA9 \"q\"");
                  d->setField("list", shared);
                  d->setField("smap", smap);
                  d->setField("imap", imap);
                  // With z set before a, a codec that sorted the keys would fail the check of
                  // their order.
                  d->setField("rec", rt::Dynamic(std::make_shared<rt::Record>(std::initializer_list<std::pair<std::string, rt::Dynamic>>{{"z", 1}, {"a", shared}})));
                  d->setField("probe", probe);
                  so->flush();
              }),
              0);

    // The child counted its own construction in its own memory, so this count is unaffected by it.
    int before = SaveProbe::constructed;
    auto d = fw::SharedObject::getLocal(name)->data();
    EXPECT_EQ(d->fields(), (std::vector<std::string>{"Death Counter", "ratio", "nan", "flag", "nothing", "text", "list", "smap", "imap", "rec", "probe"}));
    EXPECT_TRUE(d->field("Death Counter").isInt());
    EXPECT_EQ(d->field("Death Counter").intValue(), 3);
    EXPECT_TRUE(d->field("ratio").isFloat());
    EXPECT_TRUE(std::isnan(d->field("nan").floatValue()));
    EXPECT_EQ(d->field("flag").kind(), rt::Dynamic::Kind::Bool);
    EXPECT_TRUE(d->hasField("nothing"));
    EXPECT_EQ(d->field("text").stringValue(), "h\xC3\xA9 \"q\"");
    auto list = d->field("list").asArray();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->toString(), "[1,two]");
    auto smap = d->field("smap").asMap();
    EXPECT_EQ(smap->keyKind(), rt::Map::KeyKind::String);
    EXPECT_EQ(smap->get("up").toString(), "[W,Up]");
    auto imap = d->field("imap").asMap();
    EXPECT_EQ(imap->keyKind(), rt::Map::KeyKind::Int);
    EXPECT_EQ(imap->get(3).asArray(), list) << "a shared list stays shared";
    auto rec = d->field("rec").as<rt::Record>();
    EXPECT_EQ(rec->fields(), (std::vector<std::string>{"z", "a"}));
    EXPECT_EQ(rec->field("a").asArray(), list);
    auto probe = d->field("probe").as<SaveProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(SaveProbe::constructed, before) << "rebuilt without its constructor";
    EXPECT_EQ(probe->level, 4);
    EXPECT_EQ(probe->best, 12.5);
    EXPECT_EQ(probe->items.asArray(), list);
}

TEST_F(SharedObjectTest, FlushAllWritesEveryOpenedObjectAndFailuresRaise) {
    std::string name = unique("late");
    auto so = fw::SharedObject::getLocal(name);
    so->data()->setField("v", 1);
    fw::SharedObject::flushAll();
    EXPECT_TRUE(fw::FileSystem::exists(fw::SharedObject::fileFor(name)));

    ::setenv("BK_STORAGE_DIR", "/proc/no-such-folder", 1);
    // No folder can be made in /proc, even by root. The object was opened while the scratch folder
    // was set, so the path is looked up again at the flush.
    EXPECT_THROW(so->flush(), rt::ScriptError);
    EXPECT_EQ(so->data()->field("v").intValue(), 1);
}

TEST_F(SharedObjectTest, CorruptFileStartsEmptyInsteadOfFailing) {
    std::string name = unique("broken");
    fw::FileSystem::writeText(fw::SharedObject::fileFor(name), "{\"format\": 1");
    EXPECT_THROW(fw::SharedObjectCodec::decode("{\"format\": 1"), rt::ScriptError);
    // Well-formed JSON this time, but it refers to id 9, which no value in the text defines.
    EXPECT_THROW(fw::SharedObjectCodec::decode(R"({"format":"bramblekeep-shared-object","version":1,"data":[["a",{"t":"ref","id":9}]]})"),
                 rt::ScriptError);
    EXPECT_TRUE(fw::SharedObject::getLocal(name)->data()->entries().empty());
}

// Opening empty is the same for a slot never saved and one that could not
// be read; the object says which, until a flush writes its file.
TEST_F(SharedObjectTest, AnUnreadableFileIsToldFromAMissingOne) {
    EXPECT_FALSE(fw::SharedObject::getLocal(unique("never"))->readFailed());

    std::string good = unique("good");
    // Written by a child, so that opening it here really reads the file.
    ASSERT_EQ(inChild([&] {
                  auto so = fw::SharedObject::getLocal(good);
                  so->data()->setField("v", 1);
                  so->flush();
              }),
              0);
    EXPECT_FALSE(fw::SharedObject::getLocal(good)->readFailed());
    EXPECT_EQ(fw::SharedObject::getLocal(good)->data()->field("v"), rt::Dynamic(1));

    std::string folder = unique("folder");
    // A folder stands where the file should be, so the path exists but cannot be read.
    fw::FileSystem::makeFolders(fw::SharedObject::fileFor(folder));
    EXPECT_TRUE(fw::SharedObject::getLocal(folder)->readFailed());

    std::string cut = unique("cut");
    fw::FileSystem::writeText(fw::SharedObject::fileFor(cut), "{\"format\": 1");
    auto so = fw::SharedObject::getLocal(cut);
    EXPECT_TRUE(so->readFailed());
    so->flush();
    EXPECT_TRUE(so->readFailed()) << "an empty object writes nothing";
    so->data()->setField("v", 2);
    so->flush();
    EXPECT_FALSE(so->readFailed());
}

// Gives the raised message, or "decoded" when the text was accepted; an exception of another type
// passes through and fails the test.
std::string errorOf(const std::string& text) {
    try {
        fw::SharedObjectCodec::decode(text);
    } catch (const rt::ScriptError& e) {
        return e.message();
    }
    return "decoded";
}

// Lists nested `depth` deep, the innermost holding 1.
rt::Dynamic nestedLists(int depth) {
    rt::Dynamic v = 1;
    for (int i = 0; i < depth; ++i) v = rt::Array::of({v});
    return v;
}

TEST_F(SharedObjectTest, DamagedSlotsFailWithTheReason) {
    EXPECT_EQ(errorOf(testsupport::Reproducers::text("sol-version-5e29.sol")), "Malformed shared object: version");
    const std::string head = R"({"format":"bramblekeep-shared-object","version":1,"data":[["deep",)";
    std::string deep = head;
    // The lists are left open, so the depth error has to come before the parser misses the closing
    // brackets.
    for (int i = 0; i < 100000; ++i) deep += R"({"t":"list","id":)" + std::to_string(i) + R"(,"v":[)";
    EXPECT_EQ(errorOf(deep), "Malformed shared object: nested deeper than 512 levels");
    EXPECT_EQ(errorOf(head + R"({"t":"int","v":18446744073709551615}]]})"), "Malformed shared object: int");
    // Found by the fuzzer: a value that refers to itself, read before a
    // fault further on, must go with the failed read (the leak check sees it).
    std::string cycle = testsupport::Reproducers::text("sol-leak-cycle.sol");
    // Both words are nine characters long. If the marker were absent, find would return npos and
    // replace would throw, so a changed input file cannot go unnoticed.
    cycle.replace(cycle.find("-Infinity"), 9, "-Infin2ty");
    EXPECT_EQ(errorOf(cycle), "Malformed shared object: float");
}

// What the encoder writes the decoder reads back, up to the same depth.
TEST_F(SharedObjectTest, EncoderAndDecoderAgreeOnTheDepthLimit) {
    rt::Record data;
    data.setField("deep", nestedLists(512));
    auto back = fw::SharedObjectCodec::decode(fw::SharedObjectCodec::encode(data));
    rt::Dynamic v = back->field("deep");
    int depth = 0;
    while (v.isArray()) {
        v = v.asArray()->get(0);
        ++depth;
    }
    EXPECT_EQ(depth, 512);
    EXPECT_EQ(v.intValue(), 1);
    // 513 is the first depth refused; 100000 would exhaust the stack of an encoder that recursed
    // without a check.
    for (int tooDeep : {513, 100000}) {
        data.setField("deep", nestedLists(tooDeep));
        try {
            fw::SharedObjectCodec::encode(data);
            ADD_FAILURE() << tooDeep << " levels encoded";
        } catch (const rt::ScriptError& e) {
            EXPECT_EQ(e.message(), "Shared object value nested deeper than 512 levels");
        }
    }
}

// Lists, maps and records nested to the limit, and the slot found nested 450
// deep, read from its file and flushed back: the encoder walks them without
// deep recursion, so this holds in the sanitized builds too.
TEST_F(SharedObjectTest, SlotsNestedToTheLimitAreWrittenBackAndReadAgain) {
    rt::Dynamic v = rt::Dynamic("leaf");
    for (int i = 0; i < fw::Json::MAX_DEPTH; ++i) {
        // Pass 0 makes a list, pass 1 a map around it, pass 2 a record around that, and so on. The
        // leaf adds no level.
        if (i % 3 == 0) {
            v = rt::Array::of({v, i});
        } else if (i % 3 == 1) {
            auto m = rt::Map::make(rt::Map::KeyKind::String);
            m->set("k", v);
            v = m;
        } else {
            auto r = std::make_shared<rt::Record>();
            r->setField("f", v);
            v = r;
        }
    }
    rt::Record data;
    data.setField("deep", v);
    const std::string text = fw::SharedObjectCodec::encode(data);
    auto back = fw::SharedObjectCodec::decode(text);
    // Encoding the decoded tree to identical text compares every level without walking it here.
    EXPECT_EQ(fw::SharedObjectCodec::encode(*back), text);
    data.setField("deep", rt::Array::of({v}));
    EXPECT_THROW(fw::SharedObjectCodec::encode(data), rt::ScriptError);
    rt::Dynamic backRoot(std::move(back));
    rt::ValueRelease::freeGraph(backRoot);

    const std::string name = unique("nested");
    dir.write(name + ".sol", testsupport::Reproducers::text("sol-nested-450.sol"));
    EXPECT_EQ(inChild([&] {
                  auto so = fw::SharedObject::getLocal(name);
                  if (so->readFailed() || !so->data()->field("v").isArray()) ::_exit(4);
                  so->data()->setField("written", true);
                  if (so->flush(0) != static_cast<int>(fw::SharedObjectFlushStatus::FLUSHED)) ::_exit(5);
              }),
              0);
    auto again = fw::SharedObjectCodec::decode(fw::FileSystem::readText(dir.file(name + ".sol")));
    EXPECT_TRUE(again->field("written").toBool());
    int depth = 0;
    for (rt::Dynamic level = again->field("v"); level.isArray(); level = level.asArray()->get(0)) ++depth;
    EXPECT_EQ(depth, 450);
    rt::Dynamic root(std::move(again));
    rt::ValueRelease::freeGraph(root);
}

// Every damaged slot of the reproducers, as the program meets one: opened
// from its file (read, or refused with the reason) and flushed back.
TEST_F(SharedObjectTest, EveryReproducerSlotOpensAndFlushesAsTheProgramDoes) {
    int slots = 0;
    for (const std::string& path : testsupport::Reproducers::all()) {
        if (std::filesystem::path(path).extension() != ".sol") continue;
        ++slots;
        const std::string name = unique("reproducer");
        dir.write(name + ".sol", fw::FileSystem::readText(path));
        EXPECT_EQ(inChild([&] {
                      // Has to exist before the slot is opened, since the reason for a failed read
                      // is traced during getLocal.
                      rt::TraceCapture traces;
                      auto so = fw::SharedObject::getLocal(name);
                      // A find() result other than 0 means the first trace does not begin with the
                      // expected text. A slot that was read needs no trace.
                      if (so->readFailed() && (traces.texts().empty() || traces.texts()[0].find("Cannot read stored object " + name) != 0))
                          ::_exit(4);
                      so->data()->setField("written", true);
                      so->flush();
                  }),
                  0)
            << path;
    }
    // Without a minimum the test would pass on a folder with no slots at all.
    EXPECT_GE(slots, 4);
}

TEST_F(SharedObjectTest, ASlotThatRefersToItselfIsFreed) {
    auto data = fw::SharedObjectCodec::decode(testsupport::Reproducers::text("sol-leak-cycle.sol"));
    auto list = data->field("list").asArray();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->get(2).identity(), list.get());
    EXPECT_TRUE(std::isnan(list->get(1).floatValue()));
    std::weak_ptr<rt::Array> listGone = list;
    std::weak_ptr<rt::Record> recordGone = data->field("r").as<rt::Record>();
    // A weak pointer expires only when no owner is left, so the test gives up its own pointer and
    // hands the record to root before freeing. The list holds itself, so dropping the last outside
    // pointer would not be enough.
    list.reset();
    rt::Dynamic root(std::move(data));
    rt::ValueRelease::freeGraph(root);
    EXPECT_TRUE(listGone.expired());
    EXPECT_TRUE(recordGone.expired());

    // A slot read from the file frees its cycles when it goes.
    auto so = std::make_shared<fw::SharedObject>();
    auto self = rt::Array::make();
    // From here the list owns itself, and reference counts alone would keep it alive.
    self->push(self);
    so->data()->setField("self", self);
    std::weak_ptr<rt::Array> selfGone = self;
    self.reset();
    // With self given up, the slot is the last outside owner; it was made directly, not through
    // getLocal, so this reset destroys it.
    so.reset();
    EXPECT_TRUE(selfGone.expired());
}

// Names whose file (with the temporary name a flush writes first) would not
// fit the file system's 255 bytes are refused up front, not at the flush.
TEST_F(SharedObjectTest, NamesTooLongToFlushAreRefused) {
    // 237 bytes and ".sol" make 241, which leaves 14 of the 255 for what the temporary name adds.
    const std::string longest(237, 'n');
    auto so = fw::SharedObject::getLocal(longest);
    so->data()->setField("x", 1);
    EXPECT_EQ(so->flush(), 0);
    EXPECT_TRUE(fw::FileSystem::exists(fw::SharedObject::fileFor(longest)));
    // 'é' is two bytes, each written as %XX: 80 of them make 480 bytes.
    std::string accents;
    // 40 passes add 80 bytes, and three characters for each give 240, just over the longest
    // accepted 237.
    for (int i = 0; i < 40; ++i) accents += "\xC3\xA9";
    // A name of 251 fits as a file, 251 + 4 = 255, but not with the temporary suffix.
    for (const std::string& name : {longest + "n", std::string(251, 'n'), accents}) {
        try {
            fw::SharedObject::getLocal(name);
            ADD_FAILURE() << "accepted " << name.size() << " bytes";
        } catch (const rt::ScriptError& e) {
            EXPECT_EQ(e.message(), "Error #2134: Cannot create SharedObject.");
        }
    }
}

std::vector<std::string> tempFilesOf(const std::string& path) {
    std::vector<std::string> out;
    const std::string prefix = std::filesystem::path(path).filename().string() + ".tmp";
    for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) {
        // Searching backwards from position 0 matches at the start only, so the finished file,
        // which lacks ".tmp", is not listed.
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path().string());
    }
    return out;
}

// Killing a writer at random moments must leave either no file or one that
// reads back as one of the versions written, never a torn one, and at most
// the one temporary file of the last killed writer: each flush removes those
// of writers that are gone. BK_KILL_ROUNDS sets the rounds
// (tools/kill-during-flush.sh runs 1,000).
TEST_F(SharedObjectTest, KilledDuringFlushNeverLeavesATornFile) {
    std::string name = unique("killed");
    std::string path = fw::SharedObject::fileFor(name);
    const char* roundsText = std::getenv("BK_KILL_ROUNDS");
    const int rounds = roundsText ? std::atoi(roundsText) : 25;
    // The writer says through a pipe when each flush is done. Each round
    // waits for its first, so every round has written the slot whatever
    // the build's speed, then kills it at a random point of the flushes
    // after it (they run back to back), up to two flush times later.
    long flushUs = 0;
    int flushes = 0;
    for (int round = 0; round < rounds; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            auto so = fw::SharedObject::getLocal(name);
            for (int v = 1;; ++v) {
                // The payload repeats the version 3000 times, so a file mixing two versions would
                // show unequal numbers, and a short one a wrong length.
                auto list = rt::Array::make();
                for (int i = 0; i < 3000; ++i) list->push(v);
                so->data()->setField("version", v);
                so->data()->setField("payload", list);
                so->flush();
                (void)!::write(fds[1], "f", 1);
            }
        }
        ::close(fds[1]);
        char byte = 0;
        // Blocks until a byte arrives. By now this process has closed its write end, so a writer
        // that dies first gives 0 instead of leaving the test waiting.
        ASSERT_EQ(::read(fds[0], &byte, 1), 1) << "round " << round << ": the writer ended before its first flush";
        if (round == 0) {
            const auto first = std::chrono::steady_clock::now();
            ASSERT_EQ(::read(fds[0], &byte, 1), 1);
            // The time from the first byte to the second covers one filling and flushing, and is
            // at least 1. The sleep that follows is fixed by the round: with 1000 us, round 1
            // waits 7919 % 2001 = 1916 us and round 2 waits 15838 % 2001 = 1831 us.
            flushUs = std::max<long>(1, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - first).count());
        }
        ::usleep(static_cast<useconds_t>((static_cast<long>(round) * 7919) % (2 * flushUs + 1)));
        ::kill(pid, SIGKILL);
        // Once the writer is reaped nobody holds the write end, so the loop after this drains the
        // bytes left in the pipe, one for each further flush, and then reads the end of file.
        int status = 0;
        ::waitpid(pid, &status, 0);
        while (::read(fds[0], &byte, 1) == 1) ++flushes;
        ::close(fds[0]);
        ASSERT_TRUE(fw::FileSystem::exists(path)) << "round " << round;
        // Goes through the codec rather than getLocal: an object opened here could be inherited by
        // later children, who would then not read the file.
        auto data = fw::SharedObjectCodec::decode(fw::FileSystem::readText(path));
        int version = data->field("version").intValue();
        auto payload = data->field("payload").asArray();
        ASSERT_NE(payload, nullptr);
        ASSERT_EQ(payload->length(), 3000);
        for (const auto& e : payload->items()) ASSERT_EQ(e.intValue(), version);
        // A killed writer may leave a temporary file, so a growing count would mean that flushes
        // do not clean up after earlier writers.
        ASSERT_LE(tempFilesOf(path).size(), 1u) << "round " << round;
    }
    // Read by tools/kill-during-flush.sh.
    std::cout << "kill-during-flush: " << rounds << " rounds, each after a completed flush; " << flushes
              << " more flushes completed before the kills; one flush takes about " << flushUs / 1000.0 << " ms here\n";
    // A last writer that is not killed has to clear away what the killed one left.
    EXPECT_EQ(inChild([&] {
                  auto so = fw::SharedObject::getLocal(name);
                  so->data()->setField("version", 0);
                  so->flush();
              }),
              0);
    EXPECT_TRUE(tempFilesOf(path).empty());
}

}  // namespace

}  // namespace shared_object_test
