/*
 * Models the Java side of an Android app inside the process, so that code written against the
 * bridge can call methods and read fields of objects defined in C++. JavaObject holds methods and
 * fields; one Vm holds the classes, the numbered references and a record of calls. ObjectRef and
 * ClassRef carry a reference's number, and their calls go through Bridge::Invoke or ReadField,
 * which check types and return an Error on failure; Convert then makes the caller's type. Classes
 * must be defined before ClassRef::Find can find them. The Vm's mutex is not held while method
 * bodies run.
 */
#include "engine/android_bridge.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <exception>
#include <map>
#include <unordered_map>

namespace engine::android {

const char* JavaTypeName(JavaType type) {
  switch (type) {
    case JavaType::Void:
      return "void";
    case JavaType::String:
      return "String";
    case JavaType::StringArray:
      return "String[]";
    case JavaType::IntArray:
      return "int[]";
    case JavaType::Boolean:
      return "boolean";
    case JavaType::Int:
      return "int";
    case JavaType::Object:
      return "Object";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

JavaType TypeOf(const Arg& arg) {
  // Indexed by the variant's alternative, so the order must match Arg's exactly. The assertion
  // below compares the counts alone; two entries swapped would compile and report wrong types.
  static constexpr JavaType kTypes[] = {JavaType::String, JavaType::StringArray, JavaType::IntArray, JavaType::Boolean,
                                        JavaType::Int};
  static_assert(std::size(kTypes) == std::variant_size_v<Arg>);
  return kTypes[arg.index()];
}

// The parameter list as error messages show it: "(String, int)", or "()" for none.
std::string TypesText(const std::vector<JavaType>& types) {
  std::string text = "(";
  for (std::size_t i = 0; i < types.size(); ++i) {
    if (i > 0) text += ", ";
    text += JavaTypeName(types[i]);
  }
  return text + ")";
}

namespace {

JavaType TypeOfValue(const JavaValue& value) {
  // Follows the order of JavaValue's alternatives, as in TypeOf; a value that holds nothing counts
  // as Void.
  static constexpr JavaType kTypes[] = {JavaType::Void, JavaType::String, JavaType::Int, JavaType::Boolean,
                                        JavaType::Object};
  static_assert(std::size(kTypes) == std::variant_size_v<JavaValue>);
  return kTypes[value.index()];
}

// No value, or an object slot holding null.
bool IsNull(const JavaValue& value) {
  if (std::holds_alternative<std::monostate>(value)) return true;
  const auto* object = std::get_if<JavaObjectPtr>(&value);
  return object && *object == nullptr;
}

std::vector<JavaType> TypesOf(const Args& args) {
  std::vector<JavaType> types;
  types.reserve(args.size());
  for (const Arg& arg : args) types.push_back(TypeOf(arg));
  return types;
}

}  // namespace

// ---- JavaObject ----

JavaObject::JavaObject(std::string className) : className_(std::move(className)) {}

// A method is identified by its name and exact parameter types, so overloads live side by side.
// Adding the same signature again replaces the body and the result type. It returns the object
// itself, so that definitions can be chained.
JavaObject& JavaObject::AddMethod(std::string name, std::vector<JavaType> params, JavaType result, Body body) {
  std::lock_guard lock(mutex_);
  for (MethodDef& m : methods_) {
    if (m.name == name && m.params == params) {
      m.result = result;
      m.body = std::move(body);
      return *this;
    }
  }
  methods_.push_back(MethodDef{std::move(name), std::move(params), result, std::move(body)});
  return *this;
}

// Replaces a field of the same name, whatever type it held before; otherwise adds it.
JavaObject& JavaObject::SetField(std::string name, JavaValue value) {
  std::lock_guard lock(mutex_);
  for (auto& [fieldName, held] : fields_) {
    if (fieldName == name) {
      held = std::move(value);
      return *this;
    }
  }
  fields_.emplace_back(std::move(name), std::move(value));
  return *this;
}

// Gives a copy of the matching body, so the caller can run it after the lock is released and even
// if AddMethod replaces it meanwhile. Types must match exactly, with no conversions. Otherwise it
// gives an error text: if Foo.bar exists for int and for String, a call with a boolean yields
// "Foo.bar takes (int) or (String), not (boolean)".
std::variant<JavaObject::Found, std::string> JavaObject::FindMethod(std::string_view name,
                                                                    const std::vector<JavaType>& params) const {
  std::lock_guard lock(mutex_);
  std::string overloads;
  for (const MethodDef& m : methods_) {
    if (m.name != name) continue;
    if (m.params == params) return Found{m.body, m.result};
    if (!overloads.empty()) overloads += " or ";
    overloads += TypesText(m.params);
  }
  const std::string where = className_ + "." + std::string(name);
  // Empty only when no method has this name, since even an overload without parameters adds "()".
  if (overloads.empty()) return className_ + " has no method " + std::string(name);
  return where + " takes " + overloads + ", not " + TypesText(params);
}

// None means there is no such field; a field holding null comes back as a value. ReadField reports
// the two differently.
std::optional<JavaValue> JavaObject::Field(std::string_view name) const {
  std::lock_guard lock(mutex_);
  for (const auto& [fieldName, held] : fields_) {
    if (fieldName == name) return held;
  }
  return std::nullopt;
}

// ---- The virtual machine's state ----

namespace {

struct Held {
  JavaObjectPtr target;
  std::string className;
};

// `mutex` guards the classes, references, next number and calls. `generation` is atomic because
// the attachment checks read it without the lock.
struct Vm {
  std::mutex mutex;
  std::map<std::string, JavaObjectPtr, std::less<>> classes;
  std::unordered_map<std::uint64_t, Held> refs;
  std::uint64_t nextId = 1;  // never reused, so a reference from before a Reset finds nothing
  std::deque<CallRecord> calls;
  // A thread is attached while its mark equals the generation; Reset moves the generation on.
  std::atomic<std::uint64_t> generation{1};

  Vm() { DefinePlayer(); }

  void DefinePlayer() {
    auto player = std::make_shared<JavaObject>(kPlayerClass);
    // The field exists from the start but holds null, so reading it before SetCurrentActivity is
    // answered with "is null" and not with "has no field".
    player->SetField(kCurrentActivityField, JavaObjectPtr{});
    classes[kPlayerClass] = std::move(player);
  }
};

// Never destroyed: references held by statics may be released during exit, after any
// destructor of ours would have run.
Vm& TheVm() {
  static Vm* vm = new Vm;
  return *vm;
}

// Zero means detached: the generation starts at 1 and only grows, so it does not match.
thread_local std::uint64_t tAttachedMark = 0;

bool Attached(const Vm& vm) { return tAttachedMark == vm.generation.load(); }

// Call with vm.mutex held.
void Record(Vm& vm, CallRecord::Kind kind, std::string className, std::string_view member, const Args& args) {
  // Makes room first, so the record stays within kRecordLimit and loses its oldest calls.
  if (vm.calls.size() >= Bridge::kRecordLimit) vm.calls.pop_front();
  vm.calls.push_back(
      CallRecord{kind, std::move(className), std::string(member), args, std::this_thread::get_id(), Attached(vm)});
}

// Call with vm.mutex held.
JavaObjectPtr Target(Vm& vm, std::uint64_t id) {
  auto it = vm.refs.find(id);
  return it == vm.refs.end() ? nullptr : it->second.target;
}

std::string Member(const std::string& className, std::string_view member) {
  return className + "." + std::string(member);
}

Error Released(const std::string& className, std::string_view member) {
  return Error{Member(className, member) + ": the reference was released"};
}

}  // namespace

// ---- Bridge ----

JavaObjectPtr Bridge::DefineClass(const std::string& name) {
  Vm& vm = TheVm();
  std::lock_guard lock(vm.mutex);
  // Creates an empty slot for a new name, which the next line fills. An existing class is returned
  // as it is, so methods can be added to it from several places.
  JavaObjectPtr& cls = vm.classes[name];
  if (!cls) cls = std::make_shared<JavaObject>(name);
  return cls;
}

void Bridge::SetCurrentActivity(JavaObjectPtr activity) {
  // DefineClass has released the Vm's lock by the time the field is set; the field is guarded by
  // the class object's own mutex. A null activity empties the field again.
  DefineClass(kPlayerClass)->SetField(kCurrentActivityField, std::move(activity));
}

// Stores the current generation as this thread's mark. Reset cannot reach the marks of other
// threads, but raising the generation makes them all out of date at once.
void Bridge::AttachCurrentThread() { tAttachedMark = TheVm().generation.load(); }
void Bridge::DetachCurrentThread() { tAttachedMark = 0; }
bool Bridge::IsCurrentThreadAttached() { return Attached(TheVm()); }

std::vector<CallRecord> Bridge::Calls() {
  Vm& vm = TheVm();
  std::lock_guard lock(vm.mutex);
  // A copy, so the caller can look through it while other threads go on calling.
  return {vm.calls.begin(), vm.calls.end()};
}

void Bridge::ClearCalls() {
  Vm& vm = TheVm();
  std::lock_guard lock(vm.mutex);
  vm.calls.clear();
}

std::size_t Bridge::LiveReferences() {
  Vm& vm = TheVm();
  std::lock_guard lock(vm.mutex);
  return vm.refs.size();
}

void Bridge::Reset() {
  Vm& vm = TheVm();
  std::unordered_map<std::uint64_t, Held> refs;
  std::map<std::string, JavaObjectPtr, std::less<>> classes;
  {
    std::lock_guard lock(vm.mutex);
    // Swapped into locals and not cleared in place: destroying an object can release references,
    // and ReleaseRef takes this same mutex, which a thread must not lock twice.
    refs.swap(vm.refs);
    classes.swap(vm.classes);
    vm.calls.clear();
    vm.generation.fetch_add(1);
    vm.DefinePlayer();
  }
  // The old objects die here, outside the lock: their methods' captures may hold references.
}

// `object` must not be null, since its class name is read here. Invoke and ReadField keep to this
// by turning null objects into errors.
ObjectRef Bridge::NewObjectRef(const JavaObjectPtr& object) {
  Vm& vm = TheVm();
  std::lock_guard lock(vm.mutex);
  const std::uint64_t id = vm.nextId++;
  vm.refs.emplace(id, Held{object, object->ClassName()});
  return ObjectRef(id, object->ClassName());
}

// Gives the copy its own number and table entry, so the original and the copy can be released in
// either order. Copying a reference that is already released gives 0, which behaves as released
// too.
std::uint64_t Bridge::CopyRef(std::uint64_t id) {
  if (id == 0) return 0;
  Vm& vm = TheVm();
  std::lock_guard lock(vm.mutex);
  auto it = vm.refs.find(id);
  if (it == vm.refs.end()) return 0;
  const std::uint64_t copy = vm.nextId++;
  Held held = it->second;  // copied first: emplace may rehash
  vm.refs.emplace(copy, std::move(held));
  return copy;
}

void Bridge::ReleaseRef(std::uint64_t id) {
  if (id == 0) return;
  Vm& vm = TheVm();
  // Declared before the lock, so it is destroyed after it. If this was the object's last owner,
  // its destructor may release further references, which needs the mutex free.
  JavaObjectPtr last;  // dropped outside the lock
  std::lock_guard lock(vm.mutex);
  auto it = vm.refs.find(id);
  // An unknown number is ignored, as when a reference from before a Reset is released late.
  if (it == vm.refs.end()) return;
  last = std::move(it->second.target);
  vm.refs.erase(it);
}

// Runs a method in steps: record the call, find the target, match the signature, check the
// declared result, run the body and check what it gave. Each failure becomes an Error. `isStatic`
// affects only the record; both kinds of call search the same method table.
Result<JavaValue> Bridge::Invoke(std::uint64_t id, const std::string& className, bool isStatic, std::string_view method,
                                 const Args& args, JavaType want) {
  Vm& vm = TheVm();
  JavaObjectPtr target;
  {
    std::lock_guard lock(vm.mutex);
    // Recorded before any check, so calls that fail can be seen in the record too.
    Record(vm, isStatic ? CallRecord::Kind::CallStatic : CallRecord::Kind::Call, className, method, args);
    // The shared pointer keeps the object alive while its method runs, even if the last reference
    // is released meanwhile.
    target = Target(vm, id);
  }
  if (!target) return Released(className, method);

  auto found = target->FindMethod(method, TypesOf(args));
  if (auto* text = std::get_if<std::string>(&found)) return Error{std::move(*text)};
  auto& [body, result] = std::get<JavaObject::Found>(found);
  // Checked before the body runs, so asking for an int from a method declared String has no side
  // effects. A caller that wants nothing accepts any result type.
  if (want != JavaType::Void && result != want) {
    return Error{Member(className, method) + " returns " + JavaTypeName(result) + ", not " + JavaTypeName(want)};
  }

  // The Java side runs without a lock held: it may call the bridge again, or take its time.
  JavaValue value;
  try {
    value = body(args);
  } catch (const std::exception& e) {
    return Error{Member(className, method) + " threw: " + e.what()};
  } catch (...) {
    return Error{Member(className, method) + " threw an unknown exception"};
  }
  // The method's value is dropped here, whatever it is.
  if (want == JavaType::Void) return JavaValue{};
  const JavaType got = TypeOfValue(value);
  // Must come before the type check: a body that returns no value has type Void and would be
  // reported as a mismatch instead of as null.
  if (want == JavaType::Object && IsNull(value)) {
    return Error{Member(className, method) + " returned null"};
  }
  // The declared type already equals `want`, so a difference here means that the body broke its
  // own declaration.
  if (got != want) {
    return Error{Member(className, method) + " returned " + JavaTypeName(got) + ", though it is declared " +
                 JavaTypeName(want)};
  }
  return value;
}

// The counterpart of Invoke for fields: it records first, then looks up, then checks the type and
// null. No foreign code runs, so there are no exceptions to turn into errors.
Result<JavaValue> Bridge::ReadField(std::uint64_t id, const std::string& className, bool isStatic,
                                    std::string_view field, JavaType want) {
  Vm& vm = TheVm();
  JavaObjectPtr target;
  {
    std::lock_guard lock(vm.mutex);
    Record(vm, isStatic ? CallRecord::Kind::GetStaticField : CallRecord::Kind::GetField, className, field, {});
    target = Target(vm, id);
  }
  if (!target) return Released(className, field);
  std::optional<JavaValue> value = target->Field(field);
  if (!value) return Error{className + " has no field " + std::string(field)};
  JavaType got = TypeOfValue(*value);
  // Lets the null check below answer when an object is wanted. If an int is wanted, the same field
  // gives "is Object, not int".
  if (got == JavaType::Void) got = JavaType::Object;  // an object field holding null
  if (got != want) {
    return Error{Member(className, field) + " is " + JavaTypeName(got) + ", not " + JavaTypeName(want)};
  }
  if (want == JavaType::Object && IsNull(*value)) {
    return Error{Member(className, field) + " is null"};
  }
  return std::move(*value);
}

// ---- References ----

JavaRef::JavaRef(const JavaRef& other) : id_(Bridge::CopyRef(other.id_)), className_(other.className_) {}

// Leaves the source with number 0, so its destructor releases nothing and the table entry has one
// owner.
JavaRef::JavaRef(JavaRef&& other) noexcept
    : id_(std::exchange(other.id_, 0)), className_(std::move(other.className_)) {}

JavaRef& JavaRef::operator=(const JavaRef& other) {
  // Without this test, assigning a reference to itself would release its entry and then find
  // nothing to copy.
  if (this != &other) {
    Release();
    id_ = Bridge::CopyRef(other.id_);
    className_ = other.className_;
  }
  return *this;
}

JavaRef& JavaRef::operator=(JavaRef&& other) noexcept {
  if (this != &other) {
    Release();
    id_ = std::exchange(other.id_, 0);
    className_ = std::move(other.className_);
  }
  return *this;
}

JavaRef::~JavaRef() { Release(); }

// Sets the number to 0 before releasing, so a second call does nothing.
void JavaRef::Release() { Bridge::ReleaseRef(std::exchange(id_, 0)); }

namespace {

// The Java type to ask for when the caller wants an R. ObjectRef is handled here; the other types
// come from detail::JavaTypeOf.
template <class R>
constexpr JavaType TypeWanted() {
  if constexpr (std::is_same_v<R, ObjectRef>) {
    return JavaType::Object;
  } else {
    return detail::JavaTypeOf<R>::value;
  }
}

}  // namespace

// Turns the Java side's value into the caller's type; objects become new references.
namespace {
// Passes an error through unchanged. The std::get calls rely on Invoke and ReadField having
// checked that the value holds the wanted type and, for an object, is not null. Only an object
// takes a new entry in the reference table.
template <class R>
Result<R> Convert(Result<JavaValue> value, ObjectRef (*newRef)(const JavaObjectPtr&)) {
  if (!value) return value.TakeError();
  if constexpr (std::is_void_v<R>) {
    (void)newRef;
    return {};
  } else if constexpr (std::is_same_v<R, ObjectRef>) {
    return newRef(std::get<JavaObjectPtr>(value.Value()));
  } else {
    (void)newRef;
    return std::get<R>(std::move(value).Value());
  }
}
}  // namespace

template <CallResult R>
Result<R> ObjectRef::Call(std::string_view method, const Args& args) const {
  return Convert<R>(Bridge::Invoke(Id(), ClassName(), false, method, args, TypeWanted<R>()), &Bridge::NewObjectRef);
}

template <FieldValue T>
Result<T> ObjectRef::Get(std::string_view field) const {
  return Convert<T>(Bridge::ReadField(Id(), ClassName(), false, field, TypeWanted<T>()), &Bridge::NewObjectRef);
}

template <CallResult R>
Result<R> ClassRef::CallStatic(std::string_view method, const Args& args) const {
  return Convert<R>(Bridge::Invoke(Id(), ClassName(), true, method, args, TypeWanted<R>()), &Bridge::NewObjectRef);
}

template <FieldValue T>
Result<T> ClassRef::GetStatic(std::string_view field) const {
  return Convert<T>(Bridge::ReadField(Id(), ClassName(), true, field, TypeWanted<T>()), &Bridge::NewObjectRef);
}

// The lookup is recorded even when the class is missing. The reference is entered directly and not
// through NewObjectRef, which would lock the mutex already held here.
Result<ClassRef> ClassRef::Find(std::string_view name) {
  Vm& vm = TheVm();
  std::lock_guard lock(vm.mutex);
  Record(vm, CallRecord::Kind::FindClass, std::string(name), {}, {});
  auto it = vm.classes.find(name);
  if (it == vm.classes.end()) return Error{"class " + std::string(name) + " not found"};
  const std::uint64_t id = vm.nextId++;
  vm.refs.emplace(id, Held{it->second, it->first});
  return ClassRef(id, it->first);
}

// The template bodies are in this source file, so code elsewhere can link only to the types
// instantiated here; supporting another one needs its own line. `void` appears for calls but not
// for fields, which have to yield a value.
template Result<void> ObjectRef::Call<void>(std::string_view, const Args&) const;
template Result<std::string> ObjectRef::Call<std::string>(std::string_view, const Args&) const;
template Result<int> ObjectRef::Call<int>(std::string_view, const Args&) const;
template Result<bool> ObjectRef::Call<bool>(std::string_view, const Args&) const;
template Result<ObjectRef> ObjectRef::Call<ObjectRef>(std::string_view, const Args&) const;
template Result<std::string> ObjectRef::Get<std::string>(std::string_view) const;
template Result<int> ObjectRef::Get<int>(std::string_view) const;
template Result<bool> ObjectRef::Get<bool>(std::string_view) const;
template Result<ObjectRef> ObjectRef::Get<ObjectRef>(std::string_view) const;
template Result<void> ClassRef::CallStatic<void>(std::string_view, const Args&) const;
template Result<std::string> ClassRef::CallStatic<std::string>(std::string_view, const Args&) const;
template Result<int> ClassRef::CallStatic<int>(std::string_view, const Args&) const;
template Result<bool> ClassRef::CallStatic<bool>(std::string_view, const Args&) const;
template Result<ObjectRef> ClassRef::CallStatic<ObjectRef>(std::string_view, const Args&) const;
template Result<std::string> ClassRef::GetStatic<std::string>(std::string_view) const;
template Result<int> ClassRef::GetStatic<int>(std::string_view) const;
template Result<bool> ClassRef::GetStatic<bool>(std::string_view) const;
template Result<ObjectRef> ClassRef::GetStatic<ObjectRef>(std::string_view) const;

}  // namespace engine::android
