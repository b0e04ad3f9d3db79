#pragma once

// The engine's bridge to Android classes, standing in for the Java virtual machine: Java-like
// classes and objects live here, registered by name; the game holds references to them
// (ClassRef, ObjectRef) and calls their methods by name with typed arguments. Every failure
// answers an Error whose text names the class and the member; nothing throws to the caller.
//
// Registering an activity (platform code or a test):
//
//   auto toast = std::make_shared<engine::android::JavaObject>("com.example.ToastService");
//   toast->Method("showToastShort", [](const std::string& text) { /* show it */ });
//   auto activity = std::make_shared<engine::android::JavaObject>("com.example.GameActivity");
//   activity->Method("getToast", [toast] { return toast; });
//   engine::android::Bridge::SetCurrentActivity(activity);
//
// Parameter and result types are read from the callable: std::string, std::vector<std::string>,
// std::vector<int>, bool, int (results also void and JavaObjectPtr). The callable must be const
// (a method may run on several threads at once). A method fails as a Java method does, by
// throwing JavaException; the caller gets the message in its Error. Capture services by
// shared_ptr and the activity, if a service needs it, by weak_ptr (no cycles).
//
// The calling side, once its thread is attached (Bridge::AttachCurrentThread):
//
//   Result<ClassRef> player = ClassRef::Find(kPlayerClass);
//   if (!player) return player.TakeError();
//   Result<ObjectRef> activity = player.Value().GetStatic<ObjectRef>(kCurrentActivityField);
//   if (!activity) return activity.TakeError();
//   Result<int> code = activity.Value().Call<int>("getVersionCode");

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace engine::android {

/// The engine's Android player class, and its static field holding the running activity.
inline constexpr const char* kPlayerClass = "com.slugger.engine.GamePlayer";
inline constexpr const char* kCurrentActivityField = "currentActivity";

/// The types that cross the bridge. Error texts name them as Java does (JavaTypeName).
enum class JavaType { Void, String, StringArray, IntArray, Boolean, Int, Object };
/// "void", "String", "String[]", "int[]", "boolean", "int", "Object".
const char* JavaTypeName(JavaType type);

/// One argument of a call: String, String[], int[], boolean or int.
using Arg = std::variant<std::string, std::vector<std::string>, std::vector<int>, bool, int>;
using Args = std::vector<Arg>;
JavaType TypeOf(const Arg& arg);
/// "(String, int)": the types of a list of arguments, as a Java signature shows them.
std::string TypesText(const std::vector<JavaType>& types);

/// What went wrong, in words that name the class and the member.
struct Error {
  std::string text;
};

/// A value, or the bridge's error instead of it.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::move(value)) {}      // NOLINT(google-explicit-constructor)
  Result(Error error) : v_(std::move(error)) {}  // NOLINT(google-explicit-constructor)

  bool Ok() const { return v_.index() == 0; }
  explicit operator bool() const { return Ok(); }
  /// @warning Only when Ok().
  const T& Value() const& { return std::get<0>(v_); }
  T&& Value() && { return std::get<0>(std::move(v_)); }
  /// The error's text; empty when Ok().
  const std::string& ErrorText() const {
    static const std::string kNone;
    return Ok() ? kNone : std::get<1>(v_).text;
  }
  Error TakeError() const { return Error{ErrorText()}; }

 private:
  std::variant<T, Error> v_;
};

/// No value, or the bridge's error.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)) {}  // NOLINT(google-explicit-constructor)

  bool Ok() const { return !error_; }
  explicit operator bool() const { return Ok(); }
  const std::string& ErrorText() const {
    static const std::string kNone;
    return error_ ? error_->text : kNone;
  }
  Error TakeError() const { return Error{ErrorText()}; }

 private:
  std::optional<Error> error_;
};

// ---- The Java side ----

class JavaObject;
using JavaObjectPtr = std::shared_ptr<JavaObject>;
/// A value held or returned on the Java side: none (void, or a null object), String, int,
/// boolean or an object.
using JavaValue = std::variant<std::monostate, std::string, int, bool, JavaObjectPtr>;

/// Raised by a Java-side method to fail the call; the caller's Error carries the message.
class JavaException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace detail {
template <class T>
struct JavaTypeOf;
template <>
struct JavaTypeOf<void> : std::integral_constant<JavaType, JavaType::Void> {};
template <>
struct JavaTypeOf<std::string> : std::integral_constant<JavaType, JavaType::String> {};
template <>
struct JavaTypeOf<std::vector<std::string>> : std::integral_constant<JavaType, JavaType::StringArray> {};
template <>
struct JavaTypeOf<std::vector<int>> : std::integral_constant<JavaType, JavaType::IntArray> {};
template <>
struct JavaTypeOf<bool> : std::integral_constant<JavaType, JavaType::Boolean> {};
template <>
struct JavaTypeOf<int> : std::integral_constant<JavaType, JavaType::Int> {};
template <>
struct JavaTypeOf<JavaObjectPtr> : std::integral_constant<JavaType, JavaType::Object> {};

template <class F>
struct Callable : Callable<decltype(&F::operator())> {};
template <class C, class R, class... P>
struct Callable<R (C::*)(P...) const> {
  using Result = R;
  using Params = std::tuple<std::decay_t<P>...>;
};
template <class R, class... P>
struct Callable<R (*)(P...)> {
  using Result = R;
  using Params = std::tuple<std::decay_t<P>...>;
};
}  // namespace detail

/// An object on the Java side, or the static side of a class (Bridge::DefineClass): methods by
/// name, overloaded by parameter types, and fields by name. Thread-safe; methods run without
/// any lock held, so they may call the bridge again, and may be called on several threads.
class JavaObject {
 public:
  using Body = std::function<JavaValue(const Args&)>;

  explicit JavaObject(std::string className);
  JavaObject(const JavaObject&) = delete;
  JavaObject& operator=(const JavaObject&) = delete;

  const std::string& ClassName() const { return className_; }

  /// Adds a method taking `params` and returning `result`. The same name with other parameter
  /// types is an overload; with the same types it replaces the method.
  JavaObject& AddMethod(std::string name, std::vector<JavaType> params, JavaType result, Body body);

  /// Adds a method whose parameter and result types are those of `body` (see the top of this file).
  template <class F>
  JavaObject& Method(std::string_view name, F body) {
    using Sig = detail::Callable<std::decay_t<F>>;
    using Params = typename Sig::Params*;
    return AddMethod(std::string(name), ParamTypes(Params{}), detail::JavaTypeOf<typename Sig::Result>::value,
                     Wrap<typename Sig::Result>(std::move(body), Params{}));
  }

  /// Sets a field; an object field may hold nullptr, Java's null.
  JavaObject& SetField(std::string name, JavaValue value);

  /// The method that takes exactly these parameter types: its body and result type, or the
  /// error text (no method of that name; or the overloads there are, when none takes these).
  struct Found {
    Body body;
    JavaType result;
  };
  std::variant<Found, std::string> FindMethod(std::string_view name, const std::vector<JavaType>& params) const;
  /// The field's value, or none when there is no such field.
  std::optional<JavaValue> Field(std::string_view name) const;

 private:
  template <class... P>
  static std::vector<JavaType> ParamTypes(std::tuple<P...>*) {
    return {detail::JavaTypeOf<P>::value...};
  }
  template <class R, class F, class... P>
  static Body Wrap(F body, std::tuple<P...>*) {
    return [body = std::move(body)](const Args& args) -> JavaValue {
      return Apply<R, P...>(body, args, std::index_sequence_for<P...>{});
    };
  }
  template <class R, class... P, class F, std::size_t... I>
  static JavaValue Apply(const F& body, [[maybe_unused]] const Args& args, std::index_sequence<I...>) {
    // The bridge matched the argument types before calling, so every get holds.
    if constexpr (std::is_void_v<R>) {
      body(std::get<P>(args[I])...);
      return std::monostate{};
    } else {
      return JavaValue(body(std::get<P>(args[I])...));
    }
  }

  struct MethodDef {
    std::string name;
    std::vector<JavaType> params;
    JavaType result;
    Body body;
  };

  const std::string className_;
  mutable std::mutex mutex_;
  std::vector<MethodDef> methods_;
  std::vector<std::pair<std::string, JavaValue>> fields_;
};

// ---- The calling side ----

/// What the bridge did, one entry per lookup, field read and call, kept for tests.
struct CallRecord {
  enum class Kind { FindClass, GetStaticField, GetField, CallStatic, Call };
  Kind kind;
  std::string className;  // the class found, or the class of the object or class used
  std::string member;     // the field or method; empty for FindClass
  Args args;
  std::thread::id thread;
  bool attached;  // whether the calling thread was attached when the call came in
};

class ObjectRef;

/// Types a call can answer, and types a field can be read as.
template <class R>
concept CallResult = std::same_as<R, void> || std::same_as<R, std::string> || std::same_as<R, int> ||
    std::same_as<R, bool> || std::same_as<R, ObjectRef>;
template <class T>
concept FieldValue =
    std::same_as<T, std::string> || std::same_as<T, int> || std::same_as<T, bool> || std::same_as<T, ObjectRef>;

/// A reference the calling side holds to a Java class or object. It is released by Release() or
/// when destroyed; a copy is a reference of its own. Calls through a released reference fail.
class JavaRef {
 public:
  JavaRef() = default;
  JavaRef(const JavaRef& other);
  JavaRef(JavaRef&& other) noexcept;
  JavaRef& operator=(const JavaRef& other);
  JavaRef& operator=(JavaRef&& other) noexcept;
  ~JavaRef();

  /// The class of the object, or the class itself.
  const std::string& ClassName() const { return className_; }
  void Release();
  bool Released() const { return id_ == 0; }

 protected:
  JavaRef(std::uint64_t id, std::string className) : id_(id), className_(std::move(className)) {}
  std::uint64_t Id() const { return id_; }

 private:
  std::uint64_t id_ = 0;
  std::string className_;
};

/// A reference to a Java object.
class ObjectRef : public JavaRef {
 public:
  ObjectRef() = default;

  /// Calls an instance method by name. The argument types pick the overload; the method's result
  /// must be of type R, except that a call for void takes any result and drops it.
  template <CallResult R = void>
  Result<R> Call(std::string_view method, const Args& args = {}) const;
  /// Reads an instance field.
  template <FieldValue T>
  Result<T> Get(std::string_view field) const;

 private:
  friend class Bridge;
  using JavaRef::JavaRef;
};

/// A reference to a Java class's static side.
class ClassRef : public JavaRef {
 public:
  ClassRef() = default;

  /// The class registered under `name`.
  static Result<ClassRef> Find(std::string_view name);
  /// Calls a static method by name (as ObjectRef::Call).
  template <CallResult R = void>
  Result<R> CallStatic(std::string_view method, const Args& args = {}) const;
  /// Reads a static field.
  template <FieldValue T>
  Result<T> GetStatic(std::string_view field) const;

 private:
  friend class Bridge;
  using JavaRef::JavaRef;
};

/// The virtual machine: the classes by name, the references held, the threads attached and the
/// record of calls. One per process; every member is thread-safe.
class Bridge {
 public:
  /// The static side of class `name`, made empty the first time; static fields and methods are
  /// added to it.
  static JavaObjectPtr DefineClass(const std::string& name);
  /// Sets the player class's "currentActivity"; nullptr leaves no activity.
  static void SetCurrentActivity(JavaObjectPtr activity);

  /// Attaches the calling thread to the virtual machine; calls record whether their thread was.
  /// Calls from a thread that is not attached are served all the same.
  static void AttachCurrentThread();
  static void DetachCurrentThread();
  static bool IsCurrentThreadAttached();

  /// The record of the latest calls, oldest first; at most kRecordLimit are kept.
  static constexpr std::size_t kRecordLimit = 4096;
  static std::vector<CallRecord> Calls();
  static void ClearCalls();
  /// References held by the calling side and not yet released.
  static std::size_t LiveReferences();

  /// Forgets every class, reference, attachment and record; the player class is defined again,
  /// with no activity. References made before fail from then on.
  static void Reset();

 private:
  friend class JavaRef;
  friend class ObjectRef;
  friend class ClassRef;

  static Result<JavaValue> Invoke(std::uint64_t id, const std::string& className, bool isStatic,
                                  std::string_view method, const Args& args, JavaType want);
  static Result<JavaValue> ReadField(std::uint64_t id, const std::string& className, bool isStatic,
                                     std::string_view field, JavaType want);
  static ObjectRef NewObjectRef(const JavaObjectPtr& object);
  static std::uint64_t CopyRef(std::uint64_t id);
  static void ReleaseRef(std::uint64_t id);
};

}  // namespace engine::android
