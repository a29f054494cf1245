/*
 * Follows records, lists and dynamic values depth first from a root and throws away what it reads,
 * since the reads themselves are the check. Dynamic values are sorted into lists and records,
 * whose fields and elements lead back into the same methods one level deeper. The methods share
 * the running count and the set of visited places, which are kept from one walk to the next on the
 * same walker. Errors from the reader pass straight through to the caller.
 */
#include "tdxwriter/TdxWalker.h"

#include "tdx/core/TdxTypes.h"
#include "tdx/io/TdxBoolList.h"
#include "tdx/io/TdxDynamicHelper.h"
#include "tdx/io/TdxDynamicList.h"
#include "tdx/io/TdxFloatList.h"
#include "tdx/io/TdxIntList.h"
#include "tdx/io/TdxList.h"
#include "tdx/io/TdxStringList.h"

#include <vector>

namespace tdxwriter {

using tdx::core::ComposedType;
using tdx::core::TdxTypes;
using namespace tdx::io;

namespace {
// Bounds the recursion and so the stack. The visited set can't do that alone, as a long chain of
// distinct lists never repeats an address.
constexpr int maxDepth = 64;
}

// Compares the count before raising it: a budget of 2 allows two calls and refuses the third.
bool TdxWalker::spend() { return count++ < budget; }

void TdxWalker::walk(const rt::Dynamic& root) { walkValue(root, 0); }

void TdxWalker::walkValue(const rt::Dynamic& v, int depth) {
    if (!spend() || depth > maxDepth || !v.isObject()) return;
    if (auto list = v.as<TdxListBase>()) {
        // Only the address is taken from the view; the elements are read by the type stored in the
        // list itself.
        walkListAt(list->getTdx(), list->getAddress(), depth + 1);
    } else if (auto view = v.as<tdx::core::TdxObject>()) {
        walkRecord(view->getTdx(), *view->getTdxType(), view->getAddress(), depth + 1);
    }
}

void TdxWalker::walkRecord(const TdxIOPtr& io, const ComposedType& type, std::int32_t address, int depth) {
    // The key needs the type as well as the address: an inline record at offset 0 of a record at
    // 100 also lies at 100 and must still be walked. Depth is tested first, so a record refused
    // for depth isn't marked and can be reached by a shorter path.
    if (depth > maxDepth || !seen.emplace(&type, address).second) return;
    std::vector<const ComposedType*> chain;
    // Collects the type and its ancestors to cover inherited fields. The limit of 64 ends the
    // climb even if the parent links form a loop.
    for (const ComposedType* t = &type; t && chain.size() < 64; t = t->getParent()) chain.push_back(t);
    for (const ComposedType* t : chain) {
        for (const auto& f : t->getFields()) {
            if (!spend()) return;
            std::int32_t at = addressAt(address, f->getAddress());
            const tdx::core::TdxType* ft = f->getType();
            if (ft == TdxTypes::BOOLEAN.get())
                io->readBool(at);
            else if (ft == TdxTypes::INTEGER.get())
                io->readInt(at);
            else if (ft == TdxTypes::FLOAT.get())
                io->readFloat(at);
            else if (ft == TdxTypes::STRING.get())
                io->readString(at);
            else if (ft == TdxTypes::LIST.get())
                walkListAt(io, io->readInt(at), depth + 1);
            else if (ft == TdxTypes::DYNAMIC.get())
                walkValue(TdxDynamicHelper::readDynamic(io, at), depth + 1);
            else if (auto* inner = dynamic_cast<const ComposedType*>(ft))
                walkRecord(io, *inner, at, depth + 1);
        }
    }
}

void TdxWalker::walkListAt(const TdxIOPtr& io, std::int32_t address, int depth) {
    // Address 0 stands for no list. Lists are keyed with a null type, which can't clash with a
    // record's key at the same address.
    if (address == 0 || depth > maxDepth || !seen.emplace(nullptr, address).second) return;
    // A list at 40 has its count at 40, its element typecode at 44 and its elements from 48.
    const tdx::core::TdxType* e = io->readTypecode(addressAt(address, 4));
    if (e == TdxTypes::BOOLEAN.get()) {
        TdxBoolList l(io);
        l.setAddress(address);
        // The length comes from the file and may be huge, so here and in the loops below each
        // element is paid for before it is read.
        for (int i = 0; i < l.length() && spend(); ++i) l.readBool();
    } else if (e == TdxTypes::INTEGER.get()) {
        TdxIntList l(io);
        l.setAddress(address);
        for (int i = 0; i < l.length() && spend(); ++i) l.readInt();
    } else if (e == TdxTypes::FLOAT.get()) {
        TdxFloatList l(io);
        l.setAddress(address);
        for (int i = 0; i < l.length() && spend(); ++i) l.readFloat();
    } else if (e == TdxTypes::STRING.get()) {
        TdxStringList l(io);
        l.setAddress(address);
        for (int i = 0; i < l.length() && spend(); ++i) l.readString();
    } else if (e == TdxTypes::DYNAMIC.get()) {
        TdxDynamicList l(io);
        l.setAddress(address);
        for (int i = 0; i < l.length() && spend(); ++i) walkValue(l.readObject(), depth + 1);
    } else if (e == TdxTypes::LIST.get()) {
        // An element that is a list is stored as that list's address, so the outer list reads as
        // integers.
        TdxIntList l(io);
        l.setAddress(address);
        for (int i = 0; i < l.length() && spend(); ++i) walkListAt(io, l.readInt(), depth + 1);
    } else if (auto* record = dynamic_cast<const ComposedType*>(e)) {
        // The element view's class decides nothing here: read through the
        // stored element type, as a list view does.
        TdxList l(io, const_cast<ComposedType*>(record), nullptr);
        l.setAddress(address);
        for (int i = 0; i < l.length() && spend(); ++i) {
            walkRecord(io, *record, l.elementAddress, depth + 1);
            // Records lie inline one after another; the walk reads them by address, so the
            // position has to be moved on by hand.
            l.elementAddress = addressAt(l.elementAddress, l.elementSize);
        }
    }
}

}  // namespace tdxwriter
