#pragma once
// Declares a class to the registry in one table, from its members:
//
//   static const bool registered = rt::ClassBuilder<Foo>("scripts.Foo", "scripts.Base")
//       .constructor<int, std::string>()
//       .field<&Foo::count>("count")
//       .method<&Foo::init>("init")
//       .done();
//
// A class of many members, such as a generated script, registers them from
// declaration tables instead, each kind through one function of the class
// that switches on the member's slot (its index in the table), so that it
// costs the build a few functions rather than a template instance per member:
//
//   constexpr rt::FieldDecl fooFields[] = {{"count", rt::FieldType::Int}};
//   rt::Dynamic fooGet(int slot, rt::Object& self);    // switch (slot) ...
//   rt::Dynamic fooSet(int slot, rt::Object& self, const rt::Dynamic& value);  // ... rt::assignField
//   rt::Dynamic fooInvoke(int slot, rt::Object* self, std::vector<rt::Dynamic>& args);  // ... rt::callMember
//   ... .fieldTable(fooFields, &fooGet, &fooSet).methodTable(fooMethods, &fooInvoke)
//
// A unity build puts several such .cpp files in one, so there the
// registration flag needs a name of its own per class (`registeredFoo`).
//
// Include it only in the .cpp that registers a class.

#include "runtime/ClassRegistry.h"
#include "runtime/Convert.h"

#include <memory>
#include <tuple>
#include <typeindex>
#include <utility>

namespace rt {

// Passed to a constructor that makes an empty instance for the deep copy.
struct EmptyInstance {};

// One row of a declaration table: a field's name and type, a method's name
// and number of parameters.
struct FieldDecl {
    const char* name;
    FieldType type;
};
struct MethodDecl {
    const char* name;
    int arity;
};

namespace detail {

template <class M>
struct MemberTraits;
template <class C, class T>
struct MemberTraits<T C::*> {
    using Class = C;
    using Type = T;
};

template <class F>
struct MethodTraits;
template <class C, class R, class... A>
struct MethodTraits<R (C::*)(A...)> {
    using Class = C;
    using Result = R;
    using Args = std::tuple<A...>;
    static constexpr int arity = sizeof...(A);
};
template <class C, class R, class... A>
struct MethodTraits<R (C::*)(A...) const> : MethodTraits<R (C::*)(A...)> {};
template <class R, class... A>
struct MethodTraits<R (*)(A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
    static constexpr int arity = sizeof...(A);
};

template <class R, class Args, class F, std::size_t... I>
Dynamic callConverted(F&& f, std::vector<Dynamic>& args, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
        f(ConvertOf<std::tuple_element_t<I, Args>>::from(args[I])...);
        return Dynamic();
    } else {
        return ConvertOf<R>::to(f(ConvertOf<std::tuple_element_t<I, Args>>::from(args[I])...));
    }
}

template <class C, auto M>
Dynamic getField(Object& self) {
    using T = typename MemberTraits<decltype(M)>::Type;
    return ConvertOf<T>::to(static_cast<C&>(self).*M);
}

template <class C, auto M>
Dynamic setField(Object& self, const Dynamic& value) {
    using T = typename MemberTraits<decltype(M)>::Type;
    auto& slot = static_cast<C&>(self).*M;
    slot = ConvertOf<T>::from(value);
    return ConvertOf<T>::to(slot);
}

// Called directly rather than through callConverted's lambda: one instance
// fewer per registered method.
template <class C, auto M, std::size_t... I>
Dynamic invokeMember(C& obj, std::vector<Dynamic>& args, std::index_sequence<I...>) {
    using T = MethodTraits<decltype(M)>;
    using Args = typename T::Args;
    if constexpr (std::is_void_v<typename T::Result>) {
        (obj.*M)(ConvertOf<std::tuple_element_t<I, Args>>::from(args[I])...);
        return Dynamic();
    } else {
        return ConvertOf<typename T::Result>::to((obj.*M)(ConvertOf<std::tuple_element_t<I, Args>>::from(args[I])...));
    }
}

template <class C, class R, class... A, std::size_t... I>
Dynamic callThrough(C& obj, R (C::*method)(A...), std::vector<Dynamic>& args, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
        (obj.*method)(ConvertOf<A>::from(args[I])...);
        return Dynamic();
    } else {
        return ConvertOf<R>::to((obj.*method)(ConvertOf<A>::from(args[I])...));
    }
}

template <class C, auto M>
Dynamic invokeMethod(Object* self, std::vector<Dynamic>& args) {
    return invokeMember<C, M>(static_cast<C&>(*self), args, std::make_index_sequence<MethodTraits<decltype(M)>::arity>{});
}

template <auto F>
Dynamic invokeStatic(Object*, std::vector<Dynamic>& args) {
    using T = MethodTraits<decltype(F)>;
    return callConverted<typename T::Result, typename T::Args>([](auto&&... a) -> decltype(auto) { return F(std::forward<decltype(a)>(a)...); }, args,
                                             std::make_index_sequence<T::arity>{});
}

template <auto V>
Dynamic getStatic() {
    return ConvertOf<decltype(*V)>::to(*V);
}

template <auto V>
Dynamic setStatic(const Dynamic& value) {
    *V = ConvertOf<decltype(*V)>::from(value);
    return ConvertOf<decltype(*V)>::to(*V);
}

template <class C, class... A, std::size_t... I>
ObjectPtr constructWith(std::vector<Dynamic>& args, std::index_sequence<I...>) {
    return std::make_shared<C>(ConvertOf<A>::from(args[I])...);
}

template <class C, class... A>
ObjectPtr construct(std::vector<Dynamic>& args) {
    return constructWith<C, A...>(args, std::index_sequence_for<A...>{});
}

template <class C>
ObjectPtr constructEmpty() {
    if constexpr (std::is_constructible_v<C, EmptyInstance>) {
        return std::make_shared<C>(EmptyInstance{});
    } else {
        return std::make_shared<C>();
    }
}

std::string shortNameOf(const std::string& fullName);

// Out of line, so that a registered member costs a call, not an inlined append.
void addField(ClassInfo& info, const char* name, FieldType type, Dynamic (*get)(Object&),
              Dynamic (*set)(Object&, const Dynamic&));
void addMethod(std::vector<MethodInfo>& list, const char* name, int arity,
               Dynamic (*invoke)(Object*, std::vector<Dynamic>&));
// Each member in a table costs one loop step.
void addFieldTable(ClassInfo& info, const FieldDecl* decls, std::size_t count,
                   Dynamic (*get)(int, Object&), Dynamic (*set)(int, Object&, const Dynamic&));
void addMethodTable(ClassInfo& info, const MethodDecl* decls, std::size_t count,
                    Dynamic (*invoke)(int, Object*, std::vector<Dynamic>&));

}  // namespace detail

// For the slot functions of a declaration table: a method called through
// its pointer with converted arguments and result, and a field stored from
// a value. Instances follow the signature and the field type, not the
// member, so a class's dispatcher needs only a few.
template <class C, class R, class... A>
Dynamic callMember(C& obj, R (C::*method)(A...), std::vector<Dynamic>& args) {
    return detail::callThrough(obj, method, args, std::index_sequence_for<A...>{});
}

template <class T>
Dynamic assignField(T& slot, const Dynamic& value) {
    slot = ConvertOf<T>::from(value);
    return ConvertOf<T>::to(slot);
}

template <class C>
class ClassBuilder {
public:
    explicit ClassBuilder(std::string fullName, std::string baseName = {}) {
        info_.shortName = detail::shortNameOf(fullName);
        info_.fullName = std::move(fullName);
        info_.baseName = std::move(baseName);
        if constexpr (std::is_default_constructible_v<C> || std::is_constructible_v<C, EmptyInstance>) {
            info_.constructEmpty = &detail::constructEmpty<C>;
        }
        if constexpr (std::is_default_constructible_v<C>) {
            info_.construct = &detail::construct<C>;
        }
    }

    ClassBuilder& implements(std::string interfaceName) {
        info_.interfaces.push_back(std::move(interfaceName));
        return *this;
    }

    template <class... A>
    ClassBuilder& constructor() {
        info_.construct = &detail::construct<C, A...>;
        info_.constructorArity = sizeof...(A);
        return *this;
    }

    // By-name construction through a function of the class's own, for a
    // constructor whose absent arguments take defaults other than a
    // converted null (the arguments come padded with nulls to `arity`).
    ClassBuilder& constructorFunction(ObjectPtr (*make)(std::vector<Dynamic>& args), int arity) {
        info_.construct = make;
        info_.constructorArity = arity;
        return *this;
    }

    // No by-name construction (abstract classes, singletons).
    ClassBuilder& noConstructor() {
        info_.construct = nullptr;
        return *this;
    }

    template <auto M>
    ClassBuilder& field(const char* name) {
        using T = typename detail::MemberTraits<decltype(M)>::Type;
        detail::addField(info_, name, ConvertOf<T>::type, &detail::getField<C, M>, &detail::setField<C, M>);
        return *this;
    }

    template <auto M>
    ClassBuilder& method(const char* name) {
        detail::addMethod(info_.methods, name, detail::MethodTraits<decltype(M)>::arity, &detail::invokeMethod<C, M>);
        return *this;
    }

    // Fields from a declaration table; `get` and `set` switch on the slot,
    // the row's index.
    template <std::size_t N>
    ClassBuilder& fieldTable(const FieldDecl (&decls)[N], Dynamic (*get)(int slot, Object& self),
                             Dynamic (*set)(int slot, Object& self, const Dynamic& value)) {
        detail::addFieldTable(info_, decls, N, get, set);
        return *this;
    }

    // Methods from a declaration table; `invoke` switches on the slot.
    template <std::size_t N>
    ClassBuilder& methodTable(const MethodDecl (&decls)[N],
                              Dynamic (*invoke)(int slot, Object* self, std::vector<Dynamic>& args)) {
        detail::addMethodTable(info_, decls, N, invoke);
        return *this;
    }

    // A method by name through a hand-written adapter, for members whose C++
    // form does not convert (results handed out by reference, for one).
    ClassBuilder& methodAdapter(const char* name, int arity, Dynamic (*invoke)(Object* self, std::vector<Dynamic>& args)) {
        info_.methods.push_back({name, arity, invoke});
        return *this;
    }

    // A field by name through hand-written accessors.
    ClassBuilder& fieldAdapter(const char* name, FieldType type, Dynamic (*get)(Object& self),
                               Dynamic (*set)(Object& self, const Dynamic& value)) {
        info_.fields.push_back({name, type, get, set});
        return *this;
    }

    template <auto F>
    ClassBuilder& staticMethod(const char* name) {
        info_.staticMethods.push_back({name, detail::MethodTraits<decltype(F)>::arity, &detail::invokeStatic<F>});
        return *this;
    }

    // A writable static variable, given by its address.
    template <auto V>
    ClassBuilder& staticField(const char* name) {
        info_.statics.push_back({name, &detail::getStatic<V>, &detail::setStatic<V>});
        return *this;
    }

    template <auto V>
    ClassBuilder& staticConstant(const char* name) {
        info_.statics.push_back({name, &detail::getStatic<V>, nullptr});
        return *this;
    }

    // A constant named among the class's statics (listStaticNames) that
    // the by-name lookups neither serve nor write.
    template <auto V>
    ClassBuilder& listedConstant(const char* name) {
        info_.statics.push_back({name, &detail::getStatic<V>, nullptr, false});
        return *this;
    }

    ClassBuilder& staticProperty(const char* name, Dynamic (*get)(), Dynamic (*set)(const Dynamic&) = nullptr) {
        info_.statics.push_back({name, get, set});
        return *this;
    }

    bool done() {
        ClassRegistry::instance().add(std::move(info_), std::type_index(typeid(C)));
        return true;
    }

private:
    ClassInfo info_;
};

}  // namespace rt
