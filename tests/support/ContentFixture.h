// A running world with the data loaded and the whole content registered, for tests that build
// templates, scenes and cities.
#pragma once

#include "content/Content.h"
#include "support/GameFixture.h"

// The data loaded and every template, scene, script command and state key registered (once
// for the process: registering again would only replace them with the same).
class ContentFixture : public GameFixture {
protected:
    // Objects carrying component T that are alive now.
    template <typename T>
    std::vector<T*> All() {
        std::vector<T*> found;
        for (const auto& o : world().objects())
            if (T* c = o->GetComponent<T>()) found.push_back(c);
        return found;
    }

    void SetUp() override {
        GameFixture::SetUp();
        static bool registered = false;
        if (!registered) {
            Content::RegisterAll();
            registered = true;
        }
    }
};
