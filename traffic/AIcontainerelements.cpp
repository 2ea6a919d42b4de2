/*
 * Hands this object's direct children to the spawner's Allvehicles when IsAdded is found raised in
 * Update.
 */
#include "traffic/AIcontainerelements.h"

#include "engine/core/GameObject.h"
#include "traffic/CreateAIplayers.h"

void AIcontainerelements::reflect(kb::ClassBuilder<AIcontainerelements>& c) {
    c.field("_CreateAIplayersref", &AIcontainerelements::_CreateAIplayersref)
        .field("IsAdded", &AIcontainerelements::IsAdded);
}
KB_COMPONENT(AIcontainerelements);

void AIcontainerelements::Update() {
    if (!IsAdded) return;
    // Cleared before the spawner is checked, so a request made with no spawner set is dropped, not
    // retried.
    IsAdded = false;
    CreateAIplayers* spawner = _CreateAIplayersref.get();
    if (!spawner) return;
    const kb::Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) spawner->Allvehicles.push_back(t.child(i)->gameObject());
}
