/*
 * Tests saving of game state: values go into a named slot in memory, a flush writes the slot to a
 * file, and a later process reads it back. A slot is opened once per process, so reading from disk
 * needs forked children, which report through exit codes or a pipe. The fixture points storage at
 * a scratch folder through an environment variable that children inherit. One parameterised test
 * kills a writing process again and again and checks that the file holds one complete generation.
 * The rest covers failed flushes, damaged files, maps, plain file reads and PNG images.
 */
#include "com/tessary/utils/Utils.h"

#include "framework/display/Bitmap.h"
#include "framework/display/BitmapData.h"
#include "framework/system/Future.h"
#include "framework/storage/SharedObject.h"
#include "framework/system/FileSystem.h"
#include "framework/utils/ByteArray.h"

#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/Map.h"
#include "runtime/Record.h"
#include "runtime/ScriptError.h"
#include "runtime/Trace.h"
#include "support/ScratchFolder.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace utils_save_slot_test {

namespace {

using com::tessary::utils::Utils;

// Stands for a script object in a slot. Both fields are registered by name below, which lets a
// load in another process create the object and fill it again.
class SlotProbe final : public rt::Object {
public:
    SlotProbe() = default;
    int level = 0;
    rt::Dynamic items;
};

// Runs during static initialisation, so the class is known both here and in the forked children;
// the constant exists just to trigger the registration.
const bool registered =
    rt::ClassBuilder<SlotProbe>("test.engine.SlotProbe").field<&SlotProbe::level>("level").field<&SlotProbe::items>("items").done();

// Not in the registry: a slot cannot rebuild it.
class Unregistered final : public rt::Object {};

// A completion function that records what it was called with.
struct Completion {
    // One entry per call, so comparing the whole list checks how often the completion ran as well
    // as its answers.
    std::vector<bool> calls;
    rt::FunctionPtr fn() {
        // Captures this, so the Completion must outlive any use of the function.
        return rt::makeClosure("onComplete", 1, [this](std::vector<rt::Dynamic>& a) {
            calls.push_back(a.at(0).toBool());
            return rt::Dynamic();
        });
    }
};

class UtilsSaveSlotTest : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("BK_STORAGE_DIR", dir.path().c_str(), 1); }
    void TearDown() override { ::unsetenv("BK_STORAGE_DIR"); }

    // Slot names are opened once per process, so every test takes new ones.
    static std::string unique(const std::string& base) {
        static int n = 0;
        return base + std::to_string(::getpid()) + "_" + std::to_string(n++);
    }

    testsupport::ScratchFolder dir{"slots"};
};

// Runs `body` in a child process; its exit status.
template <class F>
int inChild(F body) {
    // The child works on a copy of this process, so a gtest failure recorded there would not reach
    // the parent. The body therefore answers with a number.
    pid_t pid = ::fork();
    if (pid == 0) {
        int code = 0;
        try {
            code = body();
        } catch (...) {
            // An exception must not climb into the copied test runner. The _exit below likewise
            // ends the child without running exit handlers or static destructors inherited from
            // the parent.
            code = 99;
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(UtilsSaveSlotTest, ValuesComeBackInAnotherProcessAsTheyWereSaved) {
    std::string name = unique("mySave");
    ASSERT_EQ(inChild([&] {
                  auto so = fw::SharedObject::getLocal(name);
                  // The same list is used in several values; under rec it is reachable twice,
                  // which tests whether sharing survives inside one saved value.
                  auto shared = rt::Array::of({1, 2.5, "three"});
                  auto smap = rt::Map::make();
                  smap->set("left", rt::Array::of({"A", "Left"}));
                  // An int-keyed map, so that the key kind has to be stored along with the
                  // entries.
                  auto imap = rt::Map::make(rt::Map::KeyKind::Int);
                  imap->set(7, shared);
                  auto probe = std::make_shared<SlotProbe>();
                  probe->level = 4;
                  probe->items = shared;
                  auto rec = rt::Record::make();
                  rec->setField("a", shared);
                  rec->setField("b", shared);
                  rec->setField("callback", rt::makeClosure("f", 0, [](std::vector<rt::Dynamic>&) { return rt::Dynamic(); }));
                  Utils::saveToSharedObject(so, "Death Counter", 3);
                  Utils::saveToSharedObject(so, "ratio", 3.0);
                  Utils::saveToSharedObject(so, "flag", false);
                  Utils::saveToSharedObject(so, "text", "h\xC3\xA9llo");
                  Utils::saveToSharedObject(so, "nested", rt::Array::of({rt::Array::of({1, rt::Array::of({true})}), "x"}));
                  Utils::saveToSharedObject(so, "smap", smap);
                  Utils::saveToSharedObject(so, "imap", imap);
                  Utils::saveToSharedObject(so, "rec", rec);
                  Utils::saveToSharedObject(so, "probe", probe);
                  Utils::saveToSharedObject(so, "stranger", std::make_shared<Unregistered>());
                  Completion done;
                  Utils::flushSharedObject(so, done.fn());
                  return done.calls == std::vector<bool>{true} ? 0 : 1;
              }),
              0);

    // This process never opened the slot, so it reads the file.
    auto so = fw::SharedObject::getLocal(name);
    auto count = Utils::loadFromSharedObject(so, "Death Counter");
    EXPECT_TRUE(count.isInt());
    EXPECT_EQ(count.intValue(), 3);
    auto ratio = Utils::loadFromSharedObject(so, "ratio");
    EXPECT_TRUE(ratio.isFloat()) << "3.0 stays a float";
    EXPECT_EQ(Utils::loadFromSharedObject(so, "flag").kind(), rt::Dynamic::Kind::Bool);
    EXPECT_FALSE(Utils::loadFromSharedObject(so, "flag").boolValue());
    EXPECT_EQ(Utils::loadFromSharedObject(so, "text").stringValue(), "h\xC3\xA9llo");
    EXPECT_EQ(Utils::loadFromSharedObject(so, "nested").toString(), "[[1,[true]],x]");

    auto smap = Utils::loadFromSharedObject(so, "smap").asMap();
    ASSERT_NE(smap, nullptr);
    EXPECT_EQ(smap->keyKind(), rt::Map::KeyKind::String);
    EXPECT_EQ(smap->get("left").toString(), "[A,Left]");
    auto imap = Utils::loadFromSharedObject(so, "imap").asMap();
    ASSERT_NE(imap, nullptr);
    EXPECT_EQ(imap->keyKind(), rt::Map::KeyKind::Int);
    EXPECT_EQ(imap->get(7).toString(), "[1,2.5,three]");

    auto rec = Utils::loadFromSharedObject(so, "rec").as<rt::Record>();
    ASSERT_NE(rec, nullptr);
    ASSERT_NE(rec->field("a").asArray(), nullptr);
    EXPECT_EQ(rec->field("a").asArray(), rec->field("b").asArray()) << "a list reached twice stays one list";
    EXPECT_TRUE(rec->hasField("callback"));
    EXPECT_TRUE(rec->field("callback").isNull()) << "functions are not stored";

    auto probe = Utils::loadFromSharedObject(so, "probe").as<SlotProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->level, 4);
    EXPECT_EQ(probe->items.toString(), "[1,2.5,three]");
    EXPECT_TRUE(Utils::loadFromSharedObject(so, "stranger").isNull());
    EXPECT_TRUE(Utils::loadFromSharedObject(so, "never saved").isNull());
}

TEST_F(UtilsSaveSlotTest, StoredValuesAreCopiesBothWays) {
    auto so = fw::SharedObject::getLocal(unique("copies"));
    auto list = rt::Array::of({1, 2});
    Utils::saveToSharedObject(so, "list", list);
    list->push(3);
    auto a = Utils::loadFromSharedObject(so, "list").asArray();
    auto b = Utils::loadFromSharedObject(so, "list").asArray();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->toString(), "[1,2]");
    // Two loads give two lists, and the push to one below must not show in the next load.
    EXPECT_NE(a, b);
    a->push(9);
    EXPECT_EQ(Utils::loadFromSharedObject(so, "list").toString(), "[1,2]");
}

TEST_F(UtilsSaveSlotTest, FlushFailureIsTracedAndReportedFalse) {
    auto so = fw::SharedObject::getLocal(unique("failing"));
    Utils::saveToSharedObject(so, "coins", 12);
    ::setenv("BK_STORAGE_DIR", "/proc/no-such-folder", 1);

    // Nothing can be created below /proc, even by root, so the flush has to fail. The folder
    // setting is read at flush time, not when the slot was opened, as the recovery at the end
    // shows.
    rt::TraceCapture traces;
    Completion done;
    Utils::flushSharedObject(so, done.fn());
    EXPECT_EQ(done.calls, std::vector<bool>{false});
    ASSERT_EQ(traces.lines().size(), 1u);
    EXPECT_EQ(traces.lines()[0].text.rfind("Error: Failed to flush save file: ", 0), 0u) << traces.lines()[0].text;
    EXPECT_EQ(traces.lines()[0].pos.fileName, "Utils");
    EXPECT_EQ(traces.lines()[0].pos.className, "com.tessary.utils.Utils");
    EXPECT_EQ(traces.lines()[0].pos.methodName, "flushSharedObject");
    EXPECT_EQ(Utils::loadFromSharedObject(so, "coins").toInt(), 12) << "the values stay in memory";

    Utils::flushSharedObject(so, nullptr);  // no completion: the trace only
    EXPECT_EQ(traces.lines().size(), 2u);

    ::setenv("BK_STORAGE_DIR", dir.path().c_str(), 1);
    Utils::flushSharedObject(so, done.fn());
    EXPECT_EQ(done.calls, (std::vector<bool>{false, true}));
}

TEST_F(UtilsSaveSlotTest, MapsGoToAndFromNamedStorage) {
    std::string name = unique("_jc-pad");
    Completion done;

    // Nothing stored yet: the map is left alone, success all the same.
    auto target = rt::Map::make();
    // An entry of its own shows whether loading clears the map first.
    target->set("keep", 1);
    Utils::loadMap(target, name, done.fn());
    EXPECT_EQ(target->size(), 1);
    Utils::saveMap(rt::Map::make(), name, done.fn());
    EXPECT_FALSE(fw::FileSystem::exists(fw::SharedObject::fileFor(name))) << "an empty slot writes nothing";
    EXPECT_EQ(done.calls, (std::vector<bool>{true, true}));

    auto buttons = rt::Array::of({"A"});
    auto config = rt::Map::make();
    config->set("jump", buttons);
    config->set("axis", 2);
    Utils::saveMap(config, name, done.fn());
    EXPECT_TRUE(fw::FileSystem::exists(fw::SharedObject::fileFor(name)));
    // Unlike saveToSharedObject, which copies, this path keeps the caller's own objects, so
    // changing the list later would change the slot in memory too.
    EXPECT_EQ(fw::SharedObject::getLocal(name)->data()->field("jump").asArray(), buttons) << "saveMap stores the values themselves";

    auto back = rt::Map::make();
    back->set("keep", 1);
    Utils::loadMap(back, name, nullptr);
    EXPECT_EQ(back->get("jump").asArray(), buttons);
    EXPECT_EQ(back->get("axis").toInt(), 2);
    EXPECT_EQ(back->get("keep").toInt(), 1);
    EXPECT_EQ(done.calls.size(), 3u);

    // Names holding path parts, spaces or semicolons are refused by saving and loading alike;
    // ../escape would otherwise point outside the storage folder.
    for (const char* bad : {"", "../escape", "a/b", "has space", "semi;colon"}) {
        try {
            Utils::saveMap(config, bad, nullptr);
            ADD_FAILURE() << "accepted " << bad;
        } catch (const rt::ScriptError& e) {
            EXPECT_EQ(e.message(), "Error #2134: Cannot create SharedObject.");
        }
        EXPECT_THROW(Utils::loadMap(back, bad, nullptr), rt::ScriptError);
    }
}

TEST_F(UtilsSaveSlotTest, DamagedSlotLoadsEmptyWithATrace) {
    std::string name = unique("damaged");
    // A slot file cut off in the middle of its entry list, written before any process has opened
    // the slot.
    fw::FileSystem::writeText(fw::SharedObject::fileFor(name), "{\"format\":\"bramblekeep-shared-object\",\"version\":1,\"data\":[[\"a\",");
    int code = inChild([&] {
        rt::TraceCapture traces;
        auto so = fw::SharedObject::getLocal(name);
        // The codes 1 to 3 name the step that failed: leftovers loaded, wrong traces, flush not
        // reported as done.
        if (!so->data()->entries().empty() || !Utils::loadFromSharedObject(so, "a").isNull()) return 1;
        if (traces.texts().size() != 1 || traces.texts()[0].find(name) == std::string::npos) return 2;
        // The slot stays usable: a new save replaces the damaged file.
        Utils::saveToSharedObject(so, "a", 1);
        Completion done;
        Utils::flushSharedObject(so, done.fn());
        return done.calls == std::vector<bool>{true} ? 0 : 3;
    });
    EXPECT_EQ(code, 0);
    // This process never opened the slot, so a second child forked from it starts without the slot
    // in memory and reads the replaced file.
    EXPECT_EQ(inChild([&] { return Utils::loadFromSharedObject(fw::SharedObject::getLocal(name), "a").toInt() == 1 ? 0 : 1; }), 0);
}

// The slot of one generation: every field tells the same number, so a torn
// or mixed file shows.
void saveGeneration(const std::shared_ptr<fw::SharedObject>& so, int n) {
    auto list = rt::Array::make();
    for (int i = 0; i < 200; ++i) list->push(n);
    auto smap = rt::Map::make();
    smap->set("n", n);
    Utils::saveToSharedObject(so, "version", n);
    Utils::saveToSharedObject(so, "half", n + 0.5);
    Utils::saveToSharedObject(so, "text", "gen " + std::to_string(n));
    Utils::saveToSharedObject(so, "list", list);
    Utils::saveToSharedObject(so, "smap", smap);
}

// The generation the slot holds: 0 for an empty slot, -1 for a slot whose
// fields disagree.
int loadedGeneration(const std::shared_ptr<fw::SharedObject>& so) {
    if (so->data()->entries().empty()) return 0;
    auto v = Utils::loadFromSharedObject(so, "version");
    // A missing field loads as null and fails the kind test, so an incomplete slot counts as
    // mixed.
    if (!v.isInt()) return -1;
    int n = v.intValue();
    auto half = Utils::loadFromSharedObject(so, "half");
    if (!half.isFloat() || half.floatValue() != n + 0.5) return -1;
    if (Utils::loadFromSharedObject(so, "text").toString() != "gen " + std::to_string(n)) return -1;
    auto list = Utils::loadFromSharedObject(so, "list").asArray();
    if (!list || list->length() != 200) return -1;
    for (const auto& e : list->items())
        if (!e.isInt() || e.intValue() != n) return -1;
    auto smap = Utils::loadFromSharedObject(so, "smap").asMap();
    if (!smap || smap->get("n").toInt() != n) return -1;
    return n;
}

bool readInt(int fd, int& out) {
    char* p = reinterpret_cast<char*>(&out);
    std::size_t got = 0;
    while (got < sizeof out) {
        // A read may return part of the int or be interrupted, so the loop goes on until all bytes
        // are in. 0 means that the last write end is closed; an int cut short by that gives false.
        ssize_t r = ::read(fd, p + got, sizeof out - got);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        got += static_cast<std::size_t>(r);
    }
    return true;
}

// Waits up to `micros` for the next int on `fd`; false on timeout or end.
bool readIntWithin(int fd, int& out, long micros) {
    pollfd p{fd, POLLIN, 0};
    // poll counts in milliseconds; the + 1 rounds up, so 500 micros wait 1 ms rather than 0. An
    // int is small enough to enter a pipe in one piece, so the read that follows does not block
    // halfway.
    if (::poll(&p, 1, static_cast<int>(micros / 1000) + 1) <= 0) return false;
    return readInt(fd, out);
}

// Each round a new process loads the slot and reports the generation it
// found, then writes generation after generation, reporting each finished
// flush. The parent lets it finish 0 or 1 flush, then kills it at a random
// moment of the next one (spread over the flush time it has seen). The next
// round's process must find the last reported generation, or the one being
// written when the kill came after its rename. Four instances of 50 kills
// each, on their own slots, so that test shards share the 200 kills.
class UtilsSaveSlotKillTest : public UtilsSaveSlotTest, public ::testing::WithParamInterface<int> {};

TEST_P(UtilsSaveSlotKillTest, KillingTheWriterMidFlushKeepsTheOldOrTheNewSlot) {
    // Syncing to disk guards against power loss, not against a killed
    // process; skipping it keeps the rounds quick.
    ::setenv("BK_STORAGE_SYNC", "0", 1);
    // An ASSERT returns from the test at once; the destructor clears the setting on that path as
    // well.
    struct Restore {
        ~Restore() { ::unsetenv("BK_STORAGE_SYNC"); }
    } restore;

    std::string name = unique("killed");
    // Fixed seeds, one per instance, repeat the same random stream on every run; the moment a kill
    // lands still depends on the machine.
    std::mt19937 random(static_cast<unsigned>(20261216 + GetParam()));
    int committed = 0;
    // False only in the first round, when the slot is new and must load as generation 0.
    bool newerMayBeOnDisk = false;
    long flushMicros = 1000;  // learnt from the writers' reports
    int advanced = 0;
    constexpr int kKills = 50;
    // One round more than there are kills: the last one just checks what the final kill left
    // behind.
    for (int round = 0; round <= kKills; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            // From here the child must not return to the test runner: it leaves by _exit or is
            // killed.
            auto so = fw::SharedObject::getLocal(name);
            int n = loadedGeneration(so);
            // The number goes out before the exit, so a torn slot reaches the parent as -1 and
            // fails there with a message.
            if (::write(fds[1], &n, sizeof n) != sizeof n || n < 0) ::_exit(1);
            int writing = n;
            auto onComplete = rt::makeClosure("onComplete", 1, [&](std::vector<rt::Dynamic>& a) {
                // Captured by reference, writing is the generation just flushed. The report
                // follows a successful flush, so the parent does not hear of a generation that is
                // not yet in the file.
                if (a.at(0).toBool() && ::write(fds[1], &writing, sizeof writing) != sizeof writing) ::_exit(2);
                return rt::Dynamic();
            });
            for (;;) {
                saveGeneration(so, ++writing);
                Utils::flushSharedObject(so, onComplete);
            }
        }
        ::close(fds[1]);
        // Kills and collects the child and closes the pipe on every way out of the round, failed
        // assertions and the final break included.
        struct Reap {
            pid_t pid;
            int fd;
            ~Reap() {
                if (pid > 0) {
                    ::kill(pid, SIGKILL);
                    ::waitpid(pid, nullptr, 0);
                }
                ::close(fd);
            }
        } reap{pid, fds[0]};

        int found = -2;
        ASSERT_TRUE(readInt(fds[0], found)) << "round " << round;
        ASSERT_GE(found, 0) << "round " << round << ": the slot loaded torn or mixed";
        if (newerMayBeOnDisk) {
            ASSERT_TRUE(found == committed || found == committed + 1) << "round " << round << ": found " << found << ", committed " << committed;
        } else {
            ASSERT_EQ(found, committed) << "round " << round;
        }
        committed = found;
        if (round == kKills) break;

        int wait = std::uniform_int_distribution<int>(0, 1)(random);
        auto last = std::chrono::steady_clock::now();
        for (int i = 0; i < wait; ++i) {
            int n = 0;
            if (!readIntWithin(fds[0], n, 5'000'000)) break;
            auto now = std::chrono::steady_clock::now();
            // The measured time covers building the generation and flushing it. It sets the range
            // for the random delay, and the floor of 50 keeps that range from shrinking to
            // nothing.
            flushMicros = std::max<long>(50, std::chrono::duration_cast<std::chrono::microseconds>(now - last).count());
            last = now;
            ASSERT_EQ(n, committed + 1);
            committed = n;
            ++advanced;
        }
        ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<long>(0, flushMicros)(random)));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        // Already collected, so Reap must not signal this number again; the system may have given
        // it to another process.
        reap.pid = -1;
        // Reports may still sit in the pipe. With 7 committed, 8 and 9 waiting and the kill during
        // 10, draining leaves 9, and the next round accepts 9 or 10; without it both would fail
        // against 7 or 8. The loop ends because the parent closed its write end after the fork and
        // the child's died with it.
        int n = 0;
        while (readInt(fds[0], n)) committed = n;
        newerMayBeOnDisk = true;
    }
    // More than 12 of the 50 kills must follow a flush seen to finish; otherwise they would say
    // little about replacing an existing slot.
    EXPECT_GT(advanced, kKills / 4) << "writers finished flushes between the kills";
}

INSTANTIATE_TEST_SUITE_P(FourSlots, UtilsSaveSlotKillTest, ::testing::Range(0, 4));

TEST_F(UtilsSaveSlotTest, FilesReadStraightFromDisk) {
    EXPECT_EQ(Utils::getConfigText(dir.file("missing.txt")), "");
    EXPECT_EQ(Utils::loadText(dir.file("missing.txt")), "");
    dir.write("empty.bin", "");
    auto empty = Utils::getConfigBytes(dir.file("empty.bin"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->length(), 0);
    // A missing file still gives a byte array, not null, just like the empty one above.
    ASSERT_NE(Utils::loadBytes(dir.file("missing.bin")), nullptr);
    dir.write("paths.txt", "a\r\nIMG_BASE/b\n\xC3\xA9");
    // Line ends, the IMG_BASE marker and the UTF-8 bytes pass through unchanged.
    EXPECT_EQ(Utils::getConfigText(dir.file("paths.txt")), "a\r\nIMG_BASE/b\n\xC3\xA9");
    EXPECT_EQ(Utils::loadBytes(dir.file("paths.txt"))->get(1), '\r');
}

TEST_F(UtilsSaveSlotTest, ImagesSaveAsPngAndLoadBack) {
    // Six pixels, one of them replaced by opaque green; the half-transparent red checks that alpha
    // survives the file.
    auto image = std::make_shared<fw::BitmapData>(3, 2, true, 0x80FF0000u);
    image->mutablePixels()[4] = 0xFF00FF00u;
    std::string path = dir.file("shot.png");
    Utils::saveImage(image, path);
    auto bytes = Utils::getConfigBytes(path);
    ASSERT_GE(bytes->length(), 8);
    EXPECT_EQ(bytes->get(1), 'P');

    auto back = Utils::loadBitmapData(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->pixels(), image->pixels());
    EXPECT_TRUE(back->get_transparent());

    // A missing file and one that cannot be decoded give the same null.
    EXPECT_EQ(Utils::loadBitmapData(dir.file("none.png")), nullptr);
    dir.write("junk.png", "not an image");
    EXPECT_EQ(Utils::loadBitmapData(dir.file("junk.png")), nullptr);

    auto shown = Utils::getConfigBitmap(path);
    ASSERT_NE(shown, nullptr);
    // The future is already finished on return, so no event loop has to run.
    ASSERT_TRUE(shown->isComplete());
    auto bitmap = shown->value().as<fw::Bitmap>();
    ASSERT_NE(bitmap, nullptr);
    ASSERT_NE(bitmap->get_bitmapData(), nullptr);
    EXPECT_EQ(bitmap->get_bitmapData()->pixels(), image->pixels());
    auto missing = Utils::getConfigBitmap(dir.file("none.png"));
    ASSERT_TRUE(missing->isError());
    EXPECT_NE(missing->error().toString().find("none.png"), std::string::npos);

    image->dispose();
    // Once the image is disposed, saving throws and must not leave a file behind.
    EXPECT_THROW(Utils::saveImage(image, dir.file("gone.png")), rt::ScriptError);
    EXPECT_FALSE(fw::FileSystem::exists(dir.file("gone.png")));
}

}  // namespace

}  // namespace utils_save_slot_test
