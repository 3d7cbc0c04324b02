#include "engine/object.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

#include "engine/engine.h"

namespace engine {

namespace {
Vec3 RotateBy(Vec3 v, float degrees) {
    float r = degrees * std::numbers::pi_v<float> / 180.f;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
// Most objects are unrotated: that case stays inline.
inline Vec3 Rotate(Vec3 v, float degrees) { return degrees == 0 ? v : RotateBy(v, degrees); }
}  // namespace

// --- GameObject --------------------------------------------------------------------

GameObject::~GameObject() {
    // Children first, then components, so nothing sees a half-destroyed parent.
    childObjects.clear();
    componentList.clear();
}

void GameObject::RefreshActiveInTree() {
    const bool now = active && (!parentObject || parentObject->activeInTree);
    if (now == activeInTree) return;
    activeInTree = now;
    for (auto& child : childObjects) child->RefreshActiveInTree();
}

void GameObject::SetActive(bool value) {
    if (active == value) return;
    bool wasActive = activeInHierarchy();
    active = value;
    RefreshActiveInTree();
    bool isActive = activeInHierarchy();
    if (wasActive && !isActive) owner->Deactivated(*this);
    if (!wasActive && isActive) owner->Activated(*this);
}

namespace {
// Level by level: the parent's world position plus the object's offset in it. Out of line,
// so the usual case saves no registers for it.
[[gnu::noinline]] Vec3 PositionByLevels(const GameObject& object, bool& parentsPlain) {
    const GameObject& parent = *object.parent();
    bool aboveParentPlain;
    const Vec3 base = parent.position(aboveParentPlain);
    parentsPlain = aboveParentPlain && parent.KeepsAxes();
    if (parentsPlain) return base + object.localPosition;
    const Vec3 scale = parent.lossyScale(), local = object.localPosition;
    return base + Rotate({local.x * scale.x, local.y * scale.y, local.z}, parent.rotation());
}
}  // namespace

// The root's position plus each level's offset, in the parent's world scale and rotation,
// added from the root down. Where nothing above a level scales or rotates, its offset adds
// as it is: the products by 1 and turns by 0 would leave it so anyway.
Vec3 GameObject::position(bool& parentsPlain) const {
    // The usual case, in one walk: a short chain of parents that neither scale nor rotate.
    constexpr int kShortChain = 16;
    const GameObject* parents[kShortChain];  // nearest first
    int depth = 0;
    const GameObject* p = parentObject;
    for (; p && depth < kShortChain && p->KeepsAxes(); p = p->parentObject) parents[depth++] = p;
    if (p) return PositionByLevels(*this, parentsPlain);
    parentsPlain = true;
    if (depth == 0) return localPosition;
    Vec3 world = parents[depth - 1]->localPosition;
    for (int level = depth - 2; level >= 0; --level) world = world + parents[level]->localPosition;
    return world + localPosition;
}

Vec3 GameObject::position() const {
    bool parentsPlain;
    return position(parentsPlain);
}

void GameObject::SetPositionUnderParent(Vec3 world) {
    bool aboveParentPlain;
    const Vec3 parentWorld = parentObject->position(aboveParentPlain);
    if (aboveParentPlain && parentObject->KeepsAxes()) {
        localPosition = world - parentWorld;
        return;
    }
    Vec3 rel = Rotate(world - parentWorld, -parentObject->rotation());
    Vec3 scale = parentObject->lossyScale();
    localPosition = {scale.x != 0 ? rel.x / scale.x : 0, scale.y != 0 ? rel.y / scale.y : 0, rel.z};
}

namespace {
// The offset that keeps `object`'s world position under `newParent` when its parent and
// `newParent` share a parent and nothing from them up scales or rotates (a piece moving
// between two cells): the shared part of both world positions is walked once. The sums run
// in the order of position() and SetPosition, so the offset is theirs to the bit.
bool OffsetUnderSibling(const GameObject& object, const GameObject& newParent, Vec3& offset) {
    const GameObject* oldParent = object.parent();
    if (!oldParent || newParent.parent() != oldParent->parent()) return false;
    const GameObject* shared = oldParent->parent();
    if (!shared || !shared->KeepsAxes() || !oldParent->KeepsAxes() || !newParent.KeepsAxes()) return false;
    bool abovePlain;
    const Vec3 base = shared->position(abovePlain);
    if (!abovePlain) return false;
    offset = (base + oldParent->localPosition + object.localPosition) - (base + newParent.localPosition);
    return true;
}
}  // namespace

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parentObject) return;
    for (GameObject* p = newParent; p; p = p->parentObject)
        assert(p != this && "an object cannot become its own descendant");
    Vec3 offset;
    const bool offsetKnown = worldPositionStays && newParent && OffsetUnderSibling(*this, *newParent, offset);
    const Vec3 world = worldPositionStays && !offsetKnown ? position() : Vec3{};
    bool wasActive = activeInHierarchy();
    auto self = owner->Detach(*this);
    parentObject = newParent;
    if (newParent)
        newParent->childObjects.push_back(std::move(self));
    else
        owner->roots.push_back(std::move(self));
    if (offsetKnown) localPosition = offset;
    else if (worldPositionStays) SetPosition(world);
    RefreshActiveInTree();
    bool isActive = activeInHierarchy();
    if (wasActive && !isActive) owner->Deactivated(*this);
    if (!wasActive && isActive) owner->Activated(*this);
}

int GameObject::GetSiblingIndex() const {
    auto& siblings = owner->SiblingsOf(const_cast<GameObject&>(*this));
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& siblings = owner->SiblingsOf(*this);
    int current = GetSiblingIndex();
    auto self = std::move(siblings[current]);
    siblings.erase(siblings.begin() + current);
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, std::move(self));
}

GameObject* GameObject::FindChild(const std::string& path) const {
    auto slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (auto& child : childObjects) {
        if (child->name != first) continue;
        if (slash == std::string::npos) return child.get();
        if (auto* found = child->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

GameObject* GameObject::AddChild(const std::string& childName) { return owner->CreateObject(childName, this); }

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->gameObject = this;
    Component& c = *component;
    if (componentList.empty()) componentList.reserve(4);  // objects mostly carry a few
    componentList.push_back(std::move(component));
    owner->RegisterComponent(c);
}

// --- Component ---------------------------------------------------------------------

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!gameObject || !gameObject->activeInHierarchy() || gameObject->IsPendingDestroy()) return {};
    return engine().scheduler.Start(std::move(routine), this);
}

void Component::SetWantsUpdate(bool wanted) {
    if (wantsUpdate == wanted) return;
    wantsUpdate = wanted;
    if (awoken && !dying) engine().SetUpdating(*this, wanted);
}

void Component::SetWantsFixedUpdate(bool wanted) {
    if (wantsFixedUpdate == wanted) return;
    wantsFixedUpdate = wanted;
    if (awoken && !dying) engine().SetFixedUpdating(*this, wanted);
}

void Component::StopRoutine(RoutineHandle routine) { engine().scheduler.Stop(routine); }
void Component::StopAllRoutines() { engine().scheduler.StopOwned(*this); }

void Component::RegisterMessage(const std::string& method, std::function<void(const std::string&)> handler) {
    if (!messages) messages = std::make_unique<MessageTable>();
    (*messages)[method] = std::move(handler);
}

bool Component::ReceiveMessage(const std::string& method, const std::string& text) {
    if (!messages) return false;
    auto it = messages->find(method);
    if (it == messages->end()) return false;
    auto handler = it->second;  // the handler may replace itself
    handler(text);
    return true;
}

}  // namespace engine
