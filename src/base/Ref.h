// Counted objects: Ref keeps one alive, WeakRef watches it, make creates it. Main thread only.
#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <utility>

class RefCounted;
template <class T>
class Ref;

// Thrown when an empty Ref is used.
class EmptyRefError : public std::logic_error {
public:
    EmptyRefError();
};

namespace detail {

// Outlives its object for as long as anything names it, so a stale handle reads as empty and never dangles.
struct Life {
    RefCounted* object = nullptr;
    int strong = 1;
    int handles = 1;
};

[[noreturn]] void throwEmptyRef();

// The untyped half of Ref and WeakRef; it lets both hold a type that is only declared.
class Handle {
public:
    Handle() = default;
    Handle(Life* life, bool strong) noexcept;
    Handle(const Handle& other) noexcept
        : Handle(other._life, other._strong) {}
    Handle(Handle&& other) noexcept
        : _life(std::exchange(other._life, nullptr))
        , _strong(other._strong) {}
    Handle& operator=(Handle other) noexcept {
        std::swap(_life, other._life);
        std::swap(_strong, other._strong);
        return *this;
    }
    ~Handle();

    Life* life() const noexcept { return _life; }
    bool alive() const noexcept { return _life && _life->object; }
    bool strong() const noexcept { return _strong; }

private:
    Life* _life = nullptr;
    bool _strong = false;
};

struct Access;

} // namespace detail

// Base of everything that is shared. Refs and WeakRefs to `this` work inside a constructor; inside a destructor
// they are empty. An object that is not created by make (a static, a local) simply lives as long as its scope.
class RefCounted {
public:
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;
    virtual ~RefCounted();

    // How many counted objects exist; for leak tests.
    static int liveCount();
    // For leak checks: lists every counted object made from now on, so that forEachLive can visit it.
    static void trackLive();
    // Each listed object that still exists, in no particular order. Nothing is made or destroyed meanwhile.
    static void forEachLive(const std::function<void(const RefCounted&)>& visit);

    // Whether an answer to what the object asked for still reaches a continuation that holds it weakly; a dialog
    // that has begun to close takes none.
    virtual bool takesAnswers() const { return true; }

protected:
    RefCounted();

    // The second phase of construction: make runs it once the whole object exists, so virtual calls work.
    virtual void afterConstruction() {}

private:
    friend struct detail::Access;
    detail::Life* _life;
};

struct detail::Access {
    static Life* lifeOf(const RefCounted* object) { return object ? object->_life : nullptr; }

    // Drops the count that the object was born with, then runs its second phase. A Ref already holds it.
    static void finishConstruction(RefCounted& object) {
        --object._life->strong;
        object.afterConstruction();
    }
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}

    // Implicit, because the count lives in the object: `Ref<Dialog> self = this` is always safe.
    template <class U>
    requires std::convertible_to<U*, T*> Ref(U* object)
        : _object(object)
        , _handle(detail::Access::lifeOf(object), true) {}

    template <class U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other)
        : Ref(other.get()) {}

    T* get() const noexcept { return _handle.alive() ? _object : nullptr; }
    T& operator*() const { return *operator->(); }
    T* operator->() const {
        if (!_handle.alive()) detail::throwEmptyRef();
        return _object;
    }
    explicit operator bool() const noexcept { return _handle.alive(); }
    void reset() { *this = Ref(); }

    // The same object as a derived type, or empty when it is not one.
    template <class U>
    Ref<U> as() const {
        return dynamic_cast<U*>(get());
    }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return get() == other.get();
    }
    bool operator==(const T* other) const { return get() == other; }

private:
    template <class>
    friend class WeakRef;

    Ref(T* object, detail::Life* life)
        : _object(object)
        , _handle(life, true) {}

    T* _object = nullptr;
    detail::Handle _handle;
};

template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}

    template <class U>
    requires std::convertible_to<U*, T*> WeakRef(U* object)
        : _object(object)
        , _handle(detail::Access::lifeOf(object), false) {}

    template <class U>
    requires std::convertible_to<U*, T*> WeakRef(const Ref<U>& other)
        : WeakRef(other.get()) {}

    // Empty once the object has gone.
    Ref<T> lock() const { return Ref<T>(_object, _handle.life()); }
    T* get() const noexcept { return _handle.alive() ? _object : nullptr; }

    // Holds the object for the whole call, and throws when it has gone.
    Ref<T> operator->() const { return lock(); }
    explicit operator bool() const noexcept { return _handle.alive(); }
    void reset() { *this = WeakRef(); }

    bool operator==(const WeakRef& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

private:
    T* _object = nullptr;
    detail::Handle _handle;
};

template <class T, class... Args>
Ref<T> make(Args&&... args) {
    Ref<T> object = new T(std::forward<Args>(args)...);
    detail::Access::finishConstruction(*object);
    return object;
}

template <class T>
struct std::hash<Ref<T>> {
    size_t operator()(const Ref<T>& ref) const noexcept { return std::hash<const void*>()(ref.get()); }
};
