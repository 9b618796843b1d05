// A function to call later, with an identity and a safe tie to its owner.
#pragma once

#include "base/Ref.h"

#include <array>
#include <cstring>
#include <memory>
#include <tuple>
#include <type_traits>

namespace detail {

// What a Callback holds, whatever its arguments.
class CallbackBase {
public:
    // Whether a function is set. Its owner may have gone all the same.
    explicit operator bool() const noexcept { return _isSet; }
    // Whether the owner has gone, so that a call would do nothing.
    bool expired() const noexcept { return _owner.life() && !_owner.alive(); }
    // The object that it belongs to, or null for a bare closure or a static function; for leak checks.
    const RefCounted* owner() const noexcept { return _owner.alive() ? _owner.life()->object : nullptr; }
    // Whether it keeps its owner alive: a copy made by retained().
    bool keepsOwner() const noexcept { return _owner.strong(); }

    bool operator==(const CallbackBase& other) const noexcept;
    size_t hash() const noexcept;

protected:
    template <class Code>
    void storeCode(Code code) {
        static_assert(sizeof code <= sizeof _code);
        std::memcpy(_code.data(), &code, sizeof code);
    }

    template <class Code>
    Code loadCode() const {
        Code code;
        std::memcpy(&code, _code.data(), sizeof code);
        return code;
    }

    Handle _owner;
    void* _object = nullptr;
    std::array<char, 2 * sizeof(void*)> _code{};
    std::shared_ptr<void> _closure;
    bool _isSet = false;
};

// The parameter list of a function, a method or a closure.
template <class F>
struct Parameters : Parameters<decltype(&F::operator())> {};
template <class R, class... P, bool NoExcept>
struct Parameters<R (*)(P...) noexcept(NoExcept)> {
    using Types = std::tuple<P...>;
};
template <class R, class C, class... P, bool NoExcept>
struct Parameters<R (C::*)(P...) noexcept(NoExcept)> : Parameters<R (*)(P...)> {};
template <class R, class C, class... P, bool NoExcept>
struct Parameters<R (C::*)(P...) const noexcept(NoExcept)> : Parameters<R (*)(P...)> {};

template <class F>
concept HasParameters =
    std::is_function_v<std::remove_pointer_t<F>> || std::is_member_function_pointer_v<F> || requires {
    &F::operator();
};

template <class F>
concept PlainCallable = !std::is_base_of_v<CallbackBase, F> && !std::is_member_pointer_v<F> && HasParameters<F>;

// Hands an argument to a parameter, casting down where the parameter is of a derived class.
template <class Parameter, class Argument>
decltype(auto) adapt(Argument& argument) {
    using Wanted = std::remove_cvref_t<Parameter>;
    using Given = std::remove_cv_t<Argument>;
    if constexpr (std::is_same_v<Wanted, Given> || !std::is_reference_v<Parameter>) {
        return (argument);
    } else if constexpr (std::is_base_of_v<Given, Wanted>) {
        return dynamic_cast<Parameter>(argument);
    } else {
        return (argument);
    }
}

// Calls a function that has the parameters of F with as many leading arguments as it takes.
template <class F, class Function, class... Args>
void callWithLeading(Function&& function, Args&... args) {
    using Types = typename Parameters<F>::Types;
    static_assert(std::tuple_size_v<Types> <= sizeof...(Args), "the function needs more arguments than are passed");
    [&]<size_t... I>(std::index_sequence<I...>) {
        function(adapt<std::tuple_element_t<I, Types>>(std::get<I>(std::tie(args...)))...);
    }
    (std::make_index_sequence<std::tuple_size_v<Types>>());
}

} // namespace detail

// One of:
//     {this, &Dialog::close}      a method: equal to every other naming of that method of that object
//     &Music::stop                a static function: equal to every other naming of it
//     {this, [this, id] {...}}    a closure with an owner: equal only to its own copies
//     [id] {...}                  a bare closure, which must own all that it captures
// The owner is held weakly, so a child may keep a callback to its parent; once the owner has gone a call does
// nothing, and during a call the owner is kept alive. The function may take only the leading arguments, and may take
// a reference to a class derived from an argument's. Calling an empty Callback does nothing.
template <class... Args>
class Callback : public detail::CallbackBase {
public:
    Callback() = default;
    Callback(std::nullptr_t) {}

    template <class T, class Method>
    requires std::is_member_function_pointer_v<Method> Callback(T* object, Method method) {
        _owner = {detail::Access::lifeOf(object), false};
        if (!object) detail::throwEmptyRef();
        _object = object;
        storeCode(method);
        setInvoker([](const Callback& self, Args&... args) {
            const auto call = [&](auto&... given) {
                (static_cast<T*>(self._object)->*self.loadCode<Method>())(given...);
            };
            detail::callWithLeading<Method>(call, args...);
        });
    }

    template <detail::PlainCallable F>
    Callback(F function) {
        if constexpr (std::is_pointer_v<F>) {
            storeCode(function);
            setInvoker(
                [](const Callback& self, Args&... args) { detail::callWithLeading<F>(self.loadCode<F>(), args...); });
        } else {
            _closure = std::make_shared<F>(std::move(function));
            setInvoker([](const Callback& self, Args&... args) {
                detail::callWithLeading<F>(*static_cast<F*>(self._closure.get()), args...);
            });
        }
    }

    template <detail::PlainCallable F>
    Callback(const RefCounted* owner, F function)
        : Callback(std::move(function)) {
        if (!owner) detail::throwEmptyRef();
        _owner = {detail::Access::lifeOf(owner), false};
    }

    template <class T, class F>
    Callback(const Ref<T>& owner, F function)
        : Callback(owner.get(), std::move(function)) {}

    // An equal callback that keeps its owner alive. The scheduler, tweens and pending requests store this.
    [[nodiscard]] Callback retained() const {
        Callback copy = *this;
        copy._owner = {_owner.life(), true};
        return copy;
    }

    void operator()(Args... args) const {
        if (!_isSet || expired()) return;
        // The function may drop its owner, or overwrite this very callback.
        const Callback running = retained();
        running._invoke(running, args...);
    }

    // Empties the callback, then calls what it held: for completions that must run at most once.
    void callOnce(Args... args) { std::exchange(*this, Callback())(args...); }

private:
    using Invoker = void (*)(const Callback&, Args&...);

    void setInvoker(Invoker invoke) {
        _invoke = invoke;
        _isSet = true;
    }

    Invoker _invoke = nullptr;
};

template <class... Args>
struct std::hash<Callback<Args...>> {
    size_t operator()(const Callback<Args...>& callback) const noexcept { return callback.hash(); }
};
