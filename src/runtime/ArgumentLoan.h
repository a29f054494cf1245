#pragma once
// An argument list lent for one call made very often (a timer's action, an
// easing, a setter write, a script's constructor), so the call costs no
// allocation. Each call site keeps one spare list; a call made while that
// list is out (from inside the first call) gets a list of its own. The
// lent list is emptied when the loan ends, so it holds nothing between
// calls.
//
//   static rt::ArgumentLoan::Spare spare;
//   rt::ArgumentLoan args(spare, {rt::Dynamic(k)});
//   fn->call(args.list());

#include "runtime/Dynamic.h"

#include <initializer_list>
#include <vector>

namespace rt {

class ArgumentLoan {
public:
    struct Spare {
        std::vector<Dynamic> list;
        bool lent = false;
    };

    ArgumentLoan(Spare& spare, std::initializer_list<Dynamic> values);
    ~ArgumentLoan();
    ArgumentLoan(const ArgumentLoan&) = delete;
    ArgumentLoan& operator=(const ArgumentLoan&) = delete;

    std::vector<Dynamic>& list() { return *list_; }
    // Whether this loan got the spare list (false for a nested call).
    bool usesSpare() const { return spare_ != nullptr; }

private:
    Spare* spare_ = nullptr;
    std::vector<Dynamic> own_;
    std::vector<Dynamic>* list_;
};

}  // namespace rt
