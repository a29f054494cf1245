#pragma once
// Local stored objects: one per name per run, whose `data` record is written
// to "<name>.sol" in the per-user storage folder on flush and read back the
// first time the name is asked for in a later run.

#include "runtime/Object.h"
#include "runtime/Record.h"

#include <memory>
#include <string>

namespace fw {

class SharedObject;
using SharedObjectPtr = std::shared_ptr<SharedObject>;

enum class SharedObjectFlushStatus : int { FLUSHED = 0, PENDING = 1 };

class SharedObject final : public rt::Object {
public:
    // The object of that name (the same object all through the run). A name
    // that is empty or holds a blank, any of ~ % & \ ; : " ' , < > ? # / or
    // "..", or whose file name would be too long for the file system, raises
    // "Error #2134: Cannot create SharedObject.". localPath and
    // secure are accepted and do not change where the object lives.
    static SharedObjectPtr getLocal(const std::string& name, const rt::Dynamic& localPath = rt::Dynamic(), bool secure = false);

    // Writes `data` at once and whole (a crash leaves the old file or the new
    // one, and the next flush removes what a killed writer left beside it) and syncs it to disk unless $BK_STORAGE_SYNC is "0"; always FLUSHED. With no field in `data` nothing is written. An
    // I/O failure raises a text error and keeps the values in `data`.
    int flush(int minDiskSpace = 0);

    // Flushes every object opened in this run; failures are traced, and the
    // others are still written. Called at normal exit.
    static void flushAll();
    // Drops every object opened in this run, unwritten: the next getLocal
    // of a name reads its file again, as a new run of the program would
    // (tests that start the game anew within one process).
    static void forgetAll();

    // The folder of the files: $BK_STORAGE_DIR when set (tests), else the
    // platform's per-user folder for Tessary/Bramblekeep.
    static std::string storageFolder();
    // The file of a name in the storage folder.
    static std::string fileFor(const std::string& name);

    const rt::RecordPtr& data() const { return data_; }
    const std::string& name() const { return name_; }
    // The file was there but could not be read (damaged, unreadable), so
    // the object opened empty; a later flush that writes it clears this.
    bool readFailed() const { return readFailed_; }

    SharedObject() : data_(rt::Record::make()) {}
    SharedObject(const SharedObject&) = delete;
    SharedObject& operator=(const SharedObject&) = delete;
    // Stored values may refer to each other in a cycle: they go with the object.
    ~SharedObject() override;

private:
    std::string name_;
    rt::RecordPtr data_;
    bool readFailed_ = false;
};

}  // namespace fw
