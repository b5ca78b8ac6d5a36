#pragma once
// A callable value that knows which listener it is: two bindings of one method
// to one object are the same callback, a plain function equals itself, and a
// closure equals only its own copies. Signals, timers and event dispatchers
// find "the same listener" again through operator==.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace runtime {

template <class Signature> class Callback;

template <class R, class... Args>
class Callback<R(Args...)> {
public:
  Callback() = default;
  Callback(std::nullptr_t) {}

  // A closure: every copy of this callback is the same listener, nothing else is.
  template <class F, class = std::enable_if_t<std::is_invocable_r_v<R, F&, Args...> &&
                                              !std::is_same_v<std::decay_t<F>, Callback> &&
                                              !std::is_pointer_v<std::decay_t<F>>>>
  Callback(F function) : function_(std::move(function)), closureId_(std::make_shared<char>()) {}

  // A plain function: equal to every other callback of the same function.
  Callback(R (*function)(Args...)) {
    if (!function) return;
    function_ = function;
    identity_ = function;
  }

  // A method bound to an object the caller keeps alive for as long as the callback is stored.
  template <class T, class M>
  static Callback bind(T* object, M method) {
    static_assert(std::is_member_function_pointer_v<M>);
    Callback callback;
    if (!object) return callback;
    callback.function_ = [object, method](Args... args) -> R { return (object->*method)(std::forward<Args>(args)...); };
    callback.target_ = object;
    callback.methodType_ = &typeid(M);
    static_assert(sizeof(M) <= sizeof(MethodBytes));
    std::memcpy(callback.method_.data(), &method, sizeof(M));
    return callback;
  }

  // A method bound to a shared object; called only while the object lives.
  template <class T, class M>
  static Callback bind(const std::shared_ptr<T>& object, M method) {
    Callback callback = bind(object.get(), method);
    if (!object) return callback;
    std::weak_ptr<T> weak = object;
    callback.function_ = [weak, method](Args... args) -> R {
      if (auto alive = weak.lock()) return ((*alive).*method)(std::forward<Args>(args)...);
      return R();
    };
    return callback;
  }

  explicit operator bool() const { return static_cast<bool>(function_); }
  R operator()(Args... args) const {
    if (!function_) throwNullCall();
    return function_(std::forward<Args>(args)...);
  }

  bool operator==(const Callback& other) const {
    if (!function_ || !other.function_) return !function_ && !other.function_;
    if (closureId_ || other.closureId_) return closureId_ == other.closureId_;
    if (identity_ || other.identity_) return identity_ == other.identity_;
    return target_ == other.target_ && methodType_ && other.methodType_ && *methodType_ == *other.methodType_ &&
           method_ == other.method_;
  }

private:
  using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;
  [[noreturn]] static void throwNullCall();

  std::function<R(Args...)> function_;
  std::shared_ptr<char> closureId_;
  R (*identity_)(Args...) = nullptr;
  const void* target_ = nullptr;
  const std::type_info* methodType_ = nullptr;
  MethodBytes method_{};
};

[[noreturn]] void throwNullFunctionCall();

template <class R, class... Args>
void Callback<R(Args...)>::throwNullCall() {
  throwNullFunctionCall();
}

} // namespace runtime
