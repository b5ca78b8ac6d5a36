#pragma once
// An ordered list of engine objects that is itself one: it updates members
// that exist and are active, draws those that exist and are visible (to its
// own cameras when it has some), and kills, revives and destroys them with
// itself. add fills null slots first; recycle reuses members that no longer
// exist, or serves the slots of a full size-limited group in a ring.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "corvexa/CvxCamera.h"
#include "corvexa/group/CvxTypedGroupBase.h"
#include "corvexa/util/CvxArrayUtil.h"
#include "corvexa/util/CvxDestroyUtil.h"
#include "corvexa/util/CvxSignal.h"
#include "runtime/Array.h"
#include "runtime/Callback.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Prefetch.h"

namespace corvexa::group {

template <class T>
class CvxTypedGroup : public CvxTypedGroupBase {
  friend runtime::Access;

protected:
  CvxTypedGroup() = default;

public:
  using Member = std::shared_ptr<T>;
  using MemberList = runtime::Array<Member>;
  using MemberSignal = util::CvxSignal1<Member>;
  using Factory = runtime::Callback<Member()>;

  std::shared_ptr<MemberList> members;  // slot order; null once destroyed

  void init(int32_t maxSize = 0) {
    CvxBasic::init();
    members = std::make_shared<MemberList>();
    set_maxSize(maxSize);
    corvexaType = CvxType::GROUP;
  }

  std::shared_ptr<CvxBasic> memberAt(int32_t slot) const override {
    return members ? std::static_pointer_cast<CvxBasic>(members->get(slot)) : nullptr;
  }

  // The object, placed in the first null slot or appended; a full size-limited group leaves it out.
  Member add(const Member& object) {
    if (!object || !members) return nullptr;
    if (members->indexOf(object) >= 0) return object;
    int32_t slot = getFirstNull();
    if (slot != -1) {
      members->set(slot, object);
    } else {
      if (maxSize > 0 && length >= maxSize) return object;
      members->push(object);
      length++;
    }
    if (_memberAdded) _memberAdded->dispatch(object);
    return object;
  }

  // A member to use again, or a new one from the factory (first) or the class.
  Member recycle(runtime::ClassValue objectClass = nullptr, const Factory& factory = nullptr, bool force = false,
                 bool revive = true) {
    if (maxSize <= 0) {
      Member available = getFirstAvailable(objectClass, force);
      if (available) {
        if (revive) available->revive();
        return available;
      }
      return create(objectClass, factory);
    }
    if (length < maxSize) return create(objectClass, factory);
    Member member = members ? members->get(_marker) : nullptr;
    if (++_marker >= maxSize) _marker = 0;
    if (member && revive) member->revive();
    return member;
  }

  // The object, taken out by leaving a null slot or, with splice, closing the gap.
  Member remove(const Member& object, bool splice = false) {
    if (!members || !object) return nullptr;
    int32_t slot = members->indexOf(object);
    if (slot < 0) return nullptr;
    if (splice) {
      members->vector().erase(members->vector().begin() + slot);
      length--;
    } else {
      members->set(slot, nullptr);
    }
    if (_memberRemoved) _memberRemoved->dispatch(object);
    return object;
  }
  std::shared_ptr<CvxBasic> removeBasic(const std::shared_ptr<CvxBasic>& object, bool splice = false) override {
    return remove(std::dynamic_pointer_cast<T>(object), splice);
  }

  // The first member that no longer exists, of the class or a subclass when
  // one is given; with force, of exactly that class.
  Member getFirstAvailable(runtime::ClassValue objectClass = nullptr, bool force = false) const {
    if (force && !objectClass) return nullptr;
    for (int32_t i = 0; members && i < length; i++) {
      Member member = members->get(i);
      if (!member || member->get_exists()) continue;
      if (objectClass && !objectClass->isInstance(*member)) continue;
      if (force && runtime::ClassRegistry::nameOf(*member) != objectClass->name) continue;
      return member;
    }
    return nullptr;
  }

  int32_t getFirstNull() const {
    for (int32_t i = 0; members && i < length; i++)
      if (!members->get(i)) return i;
    return -1;
  }

  // Empties the list without killing or destroying anyone.
  void clear() {
    length = 0;
    if (!members) return;
    if (_memberRemoved) {
      for (int32_t i = 0; i < members->length(); i++) {
        Member member = members->get(i);
        if (member) _memberRemoved->dispatch(member);
      }
    }
    util::CvxArrayUtil::clearArray(members);
  }

  void kill() override {
    for (int32_t i = 0; members && i < length; i++) {
      Member member = members->get(i);
      if (member && member->get_exists()) member->kill();
    }
    CvxBasic::kill();
  }

  void revive() override {
    for (int32_t i = 0; members && i < length; i++) {
      Member member = members->get(i);
      if (member && !member->get_exists()) member->revive();
    }
    CvxBasic::revive();
  }

  void destroy() override {
    CvxBasic::destroy();
    _memberAdded = util::CvxDestroyUtil::destroy(_memberAdded);
    _memberRemoved = util::CvxDestroyUtil::destroy(_memberRemoved);
    if (!members) return;
    std::shared_ptr<MemberList> list = members;
    for (int32_t i = 0; i < length && i < list->length(); i++) {
      Member member = list->get(i);
      if (member) member->destroy();
    }
    members = nullptr;
  }

  // Members appended during the pass are updated in it too.
  void update(double elapsed) override {
    for (int32_t i = 0; members && i < length; i++) {
      prefetchAhead(i, &T::prefetchForUpdate);
      Member member = members->get(i);
      if (member && member->get_exists() && member->get_active()) member->update(elapsed);
    }
  }

  // Members without cameras of their own draw to the group's cameras.
  void draw() override {
    std::shared_ptr<CvxCameraList> oldDefaultCameras = CvxCamera::_defaultCameras;
    std::shared_ptr<CvxCameraList> groupCameras = get_cameras();
    if (groupCameras) CvxCamera::_defaultCameras = groupCameras;
    for (int32_t i = 0; members && i < length; i++) {
      prefetchAhead(i, &T::prefetchForDraw);
      Member member = members->get(i);
      if (member && member->get_exists() && member->get_visible()) member->draw();
    }
    CvxCamera::_defaultCameras = oldDefaultCameras;
  }

  int32_t get_maxSize() const { return maxSize; }

  // A smaller size destroys the members beyond it.
  int32_t set_maxSize(int32_t size) {
    maxSize = size == INT32_MIN ? INT32_MAX : std::abs(size);  // the one size without a 32-bit absolute value
    if (_marker >= maxSize) _marker = 0;
    if (maxSize == 0 || !members || maxSize >= length) return maxSize;
    int32_t oldLength = length;
    for (int32_t i = maxSize; i < oldLength && members; i++) {
      Member member = members->get(i);
      if (!member) continue;
      if (_memberRemoved) _memberRemoved->dispatch(member);
      member->destroy();
    }
    if (!members) return maxSize;
    util::CvxArrayUtil::setLength(members, maxSize);
    length = members->length();
    return maxSize;
  }

  // State below is read by tests and friends; not part of the interface.
  std::shared_ptr<MemberSignal> _memberAdded;    // null unless someone assigns one
  std::shared_ptr<MemberSignal> _memberRemoved;  // null unless someone assigns one
  int32_t _marker = 0;                  // next slot recycle serves in a full size-limited group

private:
  int32_t maxSize = 0;  // 0: unlimited

  // Members lie far apart in memory and a pass reads each once: a few members ahead, those
  // members' parts are asked for, and further ahead the members' own lines, whose pointers to
  // their parts are read by then.
  static constexpr int32_t kPrefetchAhead = 4;
  void prefetchAhead(int32_t i, void (T::*parts)() const) const {
    const int32_t count = std::min(length, members->length());
    if (i + 2 * kPrefetchAhead < count) runtime::prefetchObject((*members)[i + 2 * kPrefetchAhead].get());
    if (i + kPrefetchAhead < count)
      if (const T* member = (*members)[i + kPrefetchAhead].get()) (member->*parts)();
  }

  Member create(runtime::ClassValue objectClass, const Factory& factory) {
    Member object;
    if (factory) {
      object = factory();
    } else if (objectClass) {
      object = objectClass->createAs<T>();
    } else {
      return nullptr;
    }
    return add(object);
  }
};

using CvxGroup = CvxTypedGroup<CvxBasic>;

} // namespace corvexa::group
