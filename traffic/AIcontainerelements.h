// A group of spawn markers that adds its direct children to the spawner's marker list each time
// its request flag is raised.
#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

class CreateAIplayers;

class AIcontainerelements : public kb::Component {
public:
    kb::Ref<CreateAIplayers> _CreateAIplayersref;
    bool IsAdded = false;

    void Update() override;

    static void reflect(kb::ClassBuilder<AIcontainerelements>& c);
};
