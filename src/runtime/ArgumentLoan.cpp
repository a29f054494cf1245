#include "runtime/ArgumentLoan.h"

namespace rt {

ArgumentLoan::ArgumentLoan(Spare& spare, std::initializer_list<Dynamic> values) : list_(&own_) {
    if (spare.lent) {
        own_.assign(values.begin(), values.end());
        return;
    }
    spare.lent = true;
    spare_ = &spare;
    list_ = &spare.list;
    spare.list.assign(values.begin(), values.end());
}

ArgumentLoan::~ArgumentLoan() {
    if (!spare_) return;
    // Emptied while still lent: a value's release may call back in here.
    spare_->list.clear();
    spare_->lent = false;
}

}  // namespace rt
