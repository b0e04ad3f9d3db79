#include "android/java_service.h"

namespace Quorvel::Android {

using engine::android::Bridge;
using engine::android::ClassRef;

Result<ObjectRef> ReadCurrentActivity() {
  Bridge::AttachCurrentThread();
  Result<ClassRef> player = ClassRef::Find(engine::android::kPlayerClass);
  if (!player) return player.TakeError();
  // The class reference is released on return; the activity's reference is ours to keep.
  return player.Value().GetStatic<ObjectRef>(engine::android::kCurrentActivityField);
}

Result<ObjectRef> ServiceObject(const Result<ObjectRef>& activity, std::string_view getter) {
  if (!activity) return activity.TakeError();
  return activity.Value().Call<ObjectRef>(getter);
}

}  // namespace Quorvel::Android
