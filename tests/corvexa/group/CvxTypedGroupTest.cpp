/*
 * Exercises the typed group: its slot list, recycling, size limit, the passing of update, draw,
 * kill, revive and destroy to members, and the iterator over it. The members used here append a
 * letter and their name to one global trace, and the fixture's signal handlers append to a string
 * of their own, so a test can compare both what was called and in which order. Tests clear these
 * strings after their setup to leave only the effects of the call under test. Much of the checking
 * concerns null slots, which a plain remove leaves behind and which later calls have to fill or
 * skip.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corvexa/CvxCamera.h"
#include "corvexa/group/CvxTypedGroup.h"
#include "corvexa/group/CvxTypedGroupIterator.h"
#include "runtime/Make.h"

namespace {

using corvexa::CvxBasic;
using corvexa::CvxCamera;
using corvexa::CvxCameraList;
using corvexa::group::CvxGroup;
using corvexa::group::CvxTypedGroup;
using corvexa::group::CvxTypedGroupBase;
using corvexa::group::CvxTypedGroupIterator;

std::string trace;  // what members did, in order

// A member that records each call before passing it on. The kill, revive and destroy overrides
// still call CvxBasic, so the exists and alive flags change as usual, while update and draw only
// record. A trace such as "kaxb" would read as a killed, then b destroyed.
struct Member : CvxBasic {
  std::string name = "?";
  std::shared_ptr<CvxCameraList> camerasSeen;  // the cameras it would draw to
  std::function<void()> onUpdate;
  void update(double) override {
    trace += "u" + name;
    // The hook lets a test change the group while the group's own update loop is running.
    if (onUpdate) onUpdate();
  }
  void draw() override {
    trace += "d" + name;
    // The cameras are sampled during the draw because the group swaps the default only for that
    // time; reading them afterwards would give the restored default.
    camerasSeen = get_cameras();
  }
  void kill() override {
    trace += "k" + name;
    CvxBasic::kill();
  }
  void revive() override {
    trace += "r" + name;
    CvxBasic::revive();
  }
  void destroy() override {
    trace += "x" + name;
    CvxBasic::destroy();
  }
};
struct SubMember : Member {};

const runtime::ClassValue kMember = runtime::ClassRegistry::add<Member>("test.group.Member");
// Member is given as the base class here, which is what lets a recycle request for kMember accept
// a SubMember.
const runtime::ClassValue kSubMember = runtime::ClassRegistry::add<SubMember, Member>("test.group.SubMember");

using Group = CvxTypedGroup<Member>;

std::shared_ptr<Member> member(const std::string& name) {
  auto m = runtime::make<Member>();
  m->name = name;
  return m;
}

class CvxTypedGroupTest : public testing::Test {
protected:
  std::shared_ptr<Group> group = runtime::make<Group>();
  std::string signalled;  // what the member signals saw
  // A static shared by the whole program, so the destructor puts it back even when a test stops
  // halfway.
  std::shared_ptr<CvxCameraList> savedCameras = CvxCamera::_defaultCameras;

  // The trace outlives a single test and has to start empty for each one.
  CvxTypedGroupTest() { trace.clear(); }
  ~CvxTypedGroupTest() override { CvxCamera::_defaultCameras = savedCameras; }

  // The signals are created here and assigned to the group directly. A "+" in the result stands
  // for an added member and a "-" for a removed one.
  void listen(const std::shared_ptr<Group>& g) {
    g->_memberAdded = runtime::make<Group::MemberSignal>();
    g->_memberAdded->add([this](std::shared_ptr<Member> m) { signalled += "+" + m->name; });
    g->_memberRemoved = runtime::make<Group::MemberSignal>();
    g->_memberRemoved->add([this](std::shared_ptr<Member> m) { signalled += "-" + m->name; });
  }
  std::vector<std::string> slots(const std::shared_ptr<Group>& g) {
    std::vector<std::string> names;
    // Null slots show up as "_", so an expected list checks the positions of the gaps as well as
    // the members.
    for (const auto& m : *g->members) names.push_back(m ? m->name : "_");
    return names;
  }
};

TEST_F(CvxTypedGroupTest, AGroupIsTaggedAndStartsEmptyAndUnlimited) {
  EXPECT_EQ(group->corvexaType, corvexa::CvxType::GROUP);
  EXPECT_EQ(group->length, 0);
  EXPECT_EQ(group->get_maxSize(), 0);
  // A negative size is taken by its magnitude, so -3 gives a limit of 3.
  EXPECT_EQ(runtime::make<Group>(-3)->get_maxSize(), 3);
}

TEST_F(CvxTypedGroupTest, AddKeepsOneSlotPerObjectFillsNullSlotsFirstAndRespectsTheSize) {
  auto limited = runtime::make<Group>(2);
  listen(limited);
  auto a = member("a"), b = member("b"), c = member("c");
  EXPECT_EQ(limited->add(nullptr), nullptr);
  EXPECT_EQ(limited->add(a), a);
  // Adding a member again hands it back but takes no second slot and sends no signal, as the
  // "+a+b" below confirms.
  EXPECT_EQ(limited->add(a), a);
  EXPECT_EQ(limited->add(b), b);
  EXPECT_EQ(limited->add(c), c);  // full: handed back, not added
  EXPECT_EQ(limited->length, 2);
  EXPECT_EQ(slots(limited), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(signalled, "+a+b");
  EXPECT_EQ(limited->remove(a), a);
  EXPECT_EQ(limited->add(c), c);  // a null slot is filled even in a full group
  EXPECT_EQ(slots(limited), (std::vector<std::string>{"c", "b"}));
  EXPECT_EQ(limited->length, 2);
  EXPECT_EQ(signalled, "+a+b-a+c");

  group->add(a);
  group->add(b);
  group->add(c);
  group->remove(a);
  group->remove(c);
  // With a and c removed, slots 0 and 2 are null. The lowest one is reported and filled first, so
  // c moves to slot 0 and slot 2 becomes the next free one.
  EXPECT_EQ(group->getFirstNull(), 0);
  group->add(c);
  EXPECT_EQ(slots(group), (std::vector<std::string>{"c", "b", "_"}));
  EXPECT_EQ(group->getFirstNull(), 2);
}

TEST_F(CvxTypedGroupTest, RemoveLeavesANullSlotOrSplices) {
  listen(group);
  auto a = member("a"), b = member("b"), c = member("c");
  for (auto& m : {a, b, c}) group->add(m);
  EXPECT_EQ(group->remove(b), b);
  EXPECT_EQ(slots(group), (std::vector<std::string>{"a", "_", "c"}));
  EXPECT_EQ(group->length, 3);
  // Splicing closes the gap: "a _ c" becomes "_ c" and the length drops from 3 to 2, whereas the
  // plain remove of b above kept it at 3.
  EXPECT_EQ(group->remove(a, true), a);
  EXPECT_EQ(slots(group), (std::vector<std::string>{"_", "c"}));
  EXPECT_EQ(group->length, 2);
  EXPECT_EQ(group->remove(a), nullptr);
  EXPECT_EQ(group->remove(nullptr), nullptr);
  EXPECT_EQ(signalled, "+a+b+c-b-a");
  EXPECT_TRUE(a->get_exists());  // neither killed nor destroyed
  EXPECT_EQ(trace, "");
  // After destroy there is no member list to search, so even c, which was still a member, is not
  // found.
  group->destroy();
  EXPECT_EQ(group->remove(c), nullptr);
}

TEST_F(CvxTypedGroupTest, RecycleInAnUnlimitedGroupReusesADeadMemberOfTheClassAndRevivesIt) {
  auto alive = member("alive");
  auto dead = member("dead");
  auto deadSub = runtime::make<SubMember>();
  deadSub->name = "sub";
  // The order matters: deadSub sits before dead, so the first call shows that the search takes the
  // earliest dead member that matches.
  for (auto& m : std::vector<std::shared_ptr<Member>>{alive, deadSub, dead}) group->add(m);
  deadSub->kill();
  dead->kill();
  trace.clear();
  EXPECT_EQ(group->recycle(kMember), deadSub);  // a subclass instance counts
  EXPECT_TRUE(deadSub->get_exists());
  EXPECT_TRUE(deadSub->get_alive());
  EXPECT_EQ(trace, "rsub");
  deadSub->kill();
  auto forced = group->recycle(kMember, nullptr, true);  // exactly Member: skips the sub, takes "dead"
  EXPECT_EQ(forced, dead);
  // By now the only dead member is the SubMember, which a forced request passes over, so a new
  // Member is made and appended in slot 3.
  auto created = group->recycle(kMember, nullptr, true);
  ASSERT_TRUE(created);
  const CvxBasic& made = *created;
  EXPECT_EQ(typeid(made), typeid(Member));
  EXPECT_EQ(group->length, 4);
  EXPECT_EQ(group->members->get(3), created);
  EXPECT_EQ(group->recycle(nullptr, nullptr, true), nullptr);  // force without a class: nothing qualifies
  EXPECT_EQ(group->length, 4);
}

TEST_F(CvxTypedGroupTest, RecycleWithoutReviveHandsOutADeadMemberStillDead) {
  auto dead = member("dead");
  group->add(dead);
  dead->kill();
  // The last argument switches reviving off; the caller then has to revive the member before the
  // group will update or draw it.
  EXPECT_EQ(group->recycle(nullptr, nullptr, false, false), dead);
  EXPECT_FALSE(dead->get_exists());
  EXPECT_FALSE(dead->get_alive());
}

TEST_F(CvxTypedGroupTest, RecycleCreatesFromTheFactoryBeforeTheClassAndNeverRevivesWhatItCreates) {
  int made = 0;
  Group::Factory factory = [&made] {
    auto m = member("f" + std::to_string(++made));
    // The factory kills what it makes so the test can tell whether recycle revives a new object.
    // The flags checked below show that it does not.
    m->kill();
    return m;
  };
  trace.clear();
  // Both sources are given, and the name "f1" proves that the factory was used rather than the
  // class.
  auto fromFactory = group->recycle(kSubMember, factory);
  ASSERT_TRUE(fromFactory);
  EXPECT_EQ(fromFactory->name, "f1");
  EXPECT_FALSE(fromFactory->get_exists());
  EXPECT_EQ(group->members->get(0), fromFactory);
  // The dead creation is reused on the next call.
  EXPECT_EQ(group->recycle(nullptr, factory), fromFactory);
  // The call before revived f1, so there is no dead member left to hand out and nothing to create
  // one with.
  EXPECT_EQ(group->recycle(), nullptr);  // neither class nor factory
  EXPECT_EQ(group->length, 1);
  auto fromClass = group->recycle(kSubMember);
  EXPECT_NE(std::dynamic_pointer_cast<SubMember>(fromClass), nullptr);
  EXPECT_EQ(group->length, 2);
}

TEST_F(CvxTypedGroupTest, AFullSizeLimitedGroupServesItsSlotsInARing) {
  auto limited = runtime::make<Group>(3);
  std::vector<std::shared_ptr<Member>> created;
  for (int i = 0; i < 3; i++) created.push_back(limited->recycle(kMember));
  for (int i = 0; i < 3; i++) created[i]->name = std::to_string(i);
  EXPECT_EQ(limited->length, 3);
  created[1]->kill();  // not full yet would create; full serves regardless of life
  trace.clear();
  std::string served;
  // The marker walks slots 0, 1, 2 and then wraps to 0, giving "0120". Slot 1 is dead and the
  // others alive, yet each is revived when served, so the caller may receive a member that is
  // still in use.
  for (int i = 0; i < 4; i++) served += limited->recycle(kMember)->name;
  EXPECT_EQ(served, "0120");
  EXPECT_EQ(trace, "r0r1r2r0");
  EXPECT_EQ(limited->length, 3);
}

TEST_F(CvxTypedGroupTest, ANotYetFullSizeLimitedGroupCreatesEvenWithDeadMembers) {
  auto limited = runtime::make<Group>(2);
  auto first = limited->recycle(kMember);
  first->kill();
  auto second = limited->recycle(kMember);
  EXPECT_NE(second, first);
  EXPECT_EQ(limited->length, 2);
  EXPECT_EQ(limited->recycle(kMember), first);  // now full: the ring starts at slot 0
}

TEST_F(CvxTypedGroupTest, RecycleOnANullSlotOfAFullGroupGivesNullAndMovesOn) {
  auto limited = runtime::make<Group>(2);
  auto a = limited->recycle(kMember);
  auto b = limited->recycle(kMember);
  // The removal leaves a null in slot 0 and the length at 2, so the group still counts as full and
  // recycle serves the ring instead of creating.
  limited->remove(a);
  EXPECT_EQ(limited->recycle(kMember), nullptr);
  EXPECT_EQ(limited->recycle(kMember), b);
}

TEST_F(CvxTypedGroupTest, ShrinkingTheSizeDestroysTheMembersBeyondIt) {
  listen(group);
  for (const char* n : {"a", "b", "c", "d", "e"}) group->add(member(n));
  // Slot 4 will no longer exist once the size is 2, so the marker has to return to 0.
  group->_marker = 4;
  signalled.clear();
  trace.clear();
  // Members c, d and e are beyond the new limit. Unlike a plain remove, shrinking destroys them as
  // well as signalling their removal.
  EXPECT_EQ(group->set_maxSize(2), 2);
  EXPECT_EQ(signalled, "-c-d-e");
  EXPECT_EQ(trace, "xcxdxe");
  EXPECT_EQ(slots(group), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(group->length, 2);
  EXPECT_EQ(group->_marker, 0);
  // A larger limit adds no slots by itself, so the length stays at 2.
  EXPECT_EQ(group->set_maxSize(-3), 3);
  EXPECT_EQ(group->length, 2);
  // The magnitude of INT32_MIN does not fit in an int32_t, so the limit becomes the largest value
  // that does.
  EXPECT_EQ(group->set_maxSize(INT32_MIN), INT32_MAX);
}

TEST_F(CvxTypedGroupTest, UpdateVisitsMembersThatExistAndAreActiveIncludingOnesAddedMeanwhile) {
  auto a = member("a"), idle = member("i"), gone = member("g"), late = member("l");
  idle->set_active(false);
  gone->set_exists(false);
  bool added = false;
  // a adds late while a itself is being updated. The loop must notice the longer list, so late
  // gets its update in the same pass and the trace ends in "ul".
  a->onUpdate = [&] {
    if (!added) group->add(late);
    added = true;
  };
  for (auto& m : {a, idle, gone}) group->add(m);
  group->add(nullptr);
  group->update(0.016);
  EXPECT_EQ(trace, "uaul");
}

TEST_F(CvxTypedGroupTest, DrawVisitsVisibleMembersWithTheGroupsCamerasAsTheDefault) {
  auto defaults = std::make_shared<CvxCameraList>();
  auto groupCameras = std::make_shared<CvxCameraList>();
  auto ownCameras = std::make_shared<CvxCameraList>();
  CvxCamera::_defaultCameras = defaults;
  auto a = member("a"), hidden = member("h"), gone = member("g"), own = member("o");
  hidden->set_visible(false);
  gone->set_exists(false);
  own->set_cameras(ownCameras);
  for (auto& m : {a, hidden, gone, own}) group->add(m);
  group->draw();
  EXPECT_EQ(trace, "dado");
  EXPECT_EQ(a->camerasSeen, defaults);  // the group has no cameras of its own
  group->set_cameras(groupCameras);
  group->draw();
  EXPECT_EQ(a->camerasSeen, groupCameras);
  EXPECT_EQ(own->camerasSeen, ownCameras);
  // The swap has to be undone after drawing, or members of other groups would be drawn with this
  // group's cameras.
  EXPECT_EQ(CvxCamera::_defaultCameras, defaults);
}

TEST_F(CvxTypedGroupTest, KillAndReviveReachMembersByExistsThenTheGroup) {
  auto a = member("a"), b = member("b");
  group->add(a);
  group->add(b);
  // A member that does not exist is skipped by kill, which is why the trace holds "ka" alone.
  b->set_exists(false);
  trace.clear();
  group->kill();
  EXPECT_EQ(trace, "ka");
  EXPECT_FALSE(group->get_exists());
  EXPECT_FALSE(group->get_alive());
  b->set_exists(true);
  // b exists but is not alive. Since revive picks the members that do not exist, b is passed over
  // and stays dead.
  b->set_alive(false);  // alive is not what revive tests
  trace.clear();
  group->revive();
  EXPECT_EQ(trace, "ra");
  EXPECT_TRUE(group->get_exists());
  EXPECT_FALSE(b->get_alive());
}

TEST_F(CvxTypedGroupTest, DestroyDestroysMembersAndSignalsAndDropsTheList) {
  listen(group);
  // Held separately because destroy clears the group's own pointer, and the test still needs the
  // signal to see that its handlers are gone.
  auto memberAdded = group->_memberAdded;
  group->add(member("a"));
  group->add(member("b"));
  group->add(member("c"));
  // This leaves a null slot between a and c, which destroy has to step over.
  group->remove(group->members->get(1));
  signalled.clear();
  trace.clear();
  group->destroy();
  EXPECT_EQ(trace, "xaxc");
  EXPECT_EQ(signalled, "");
  EXPECT_EQ(group->members, nullptr);
  EXPECT_EQ(group->_memberAdded, nullptr);
  EXPECT_EQ(memberAdded->handlers, nullptr);
  // The length is not reset by destroy, so it must not be used to index the list, which is null by
  // now.
  EXPECT_EQ(group->length, 3);
  EXPECT_FALSE(group->get_exists());
  group->update(1);  // a destroyed group is harmless
  group->draw();
  group->kill();
  EXPECT_EQ(group->add(member("z")), nullptr);
  EXPECT_EQ(group->recycle(kMember), nullptr);
}

TEST_F(CvxTypedGroupTest, ClearEmptiesTheListWithoutKillingAnyone) {
  listen(group);
  auto a = member("a"), b = member("b");
  group->add(a);
  group->add(b);
  group->remove(a);
  // Kept to show that clear empties the same list object instead of replacing it, so anyone else
  // holding it sees it emptied too.
  auto list = group->members;
  signalled.clear();
  trace.clear();
  group->clear();
  EXPECT_EQ(group->length, 0);
  EXPECT_EQ(group->members, list);
  EXPECT_TRUE(list->empty());
  // The slot a left behind is null and sends no signal.
  EXPECT_EQ(signalled, "-b");
  EXPECT_EQ(trace, "");
  EXPECT_TRUE(b->get_exists());
}

TEST_F(CvxTypedGroupTest, ResolveGroupGoesByTheKindTag) {
  auto plain = runtime::make<CvxBasic>();
  auto inner = runtime::make<CvxGroup>();
  EXPECT_EQ(CvxTypedGroupBase::resolveGroup(nullptr), nullptr);
  EXPECT_EQ(CvxTypedGroupBase::resolveGroup(plain), nullptr);
  EXPECT_EQ(Group::resolveGroup(group), group);
  inner->add(plain);
  auto resolved = CvxTypedGroupBase::resolveGroup(inner);
  ASSERT_TRUE(resolved);
  EXPECT_EQ(resolved->length, 1);
  EXPECT_EQ(resolved->memberAt(0), plain);
  EXPECT_EQ(resolved->memberAt(1), nullptr);
  // A matching tag is not enough: the object also has to be a sprite group, or the result is null.
  plain->corvexaType = corvexa::CvxType::SPRITEGROUP;
  EXPECT_EQ(CvxTypedGroupBase::resolveGroup(plain), nullptr);  // tagged so, but no sprite group
}

TEST_F(CvxTypedGroupTest, TheIteratorYieldsPresentMembersThatPassTheFilter) {
  auto a = member("a"), hidden = member("h"), c = member("c"), late = member("l");
  hidden->set_visible(false);
  for (auto& m : {a, hidden, c}) group->add(m);
  group->add(member("removed"));
  group->remove(group->members->get(3));
  // The length is taken at construction, when it is 4: a, hidden, c and a null slot. late then
  // lands in slot 3 and is visited, "after" lands in slot 4 and is not, and hidden fails the
  // filter, which leaves "acl".
  auto iterator = runtime::make<CvxTypedGroupIterator<Member>>(
      group->members, CvxTypedGroupIterator<Member>::Filter([](std::shared_ptr<Member> m) { return m->get_visible(); }));
  group->add(late);  // fills the null slot: inside the length the iterator took
  group->members->push(member("after"));
  std::string seen;
  while (iterator->hasNext()) seen += iterator->next()->name;
  EXPECT_EQ(seen, "acl");
  EXPECT_EQ(iterator->next(), nullptr);
}

} // namespace
