/*
 * Plays the part of a store client by refusing every init, with told_ limiting the trace to one
 * per instance.
 */
#include "framework/store/OfflineStore.h"

#include "runtime/Trace.h"

namespace fw {

bool OfflineStore::init(int) {
    if (!told_) {
        told_ = true;
        rt::trace("Store service not available; achievements stay local.", rt::PosInfos{"OfflineStore", __LINE__, "fw.store.OfflineStore", "init"});
    }
    return false;
}

}  // namespace fw
