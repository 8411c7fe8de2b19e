// A running world with the data loaded and the whole content registered, for tests that build
// templates, scenes and cities.
#pragma once

#include "content/Content.h"
#include "support/GameFixture.h"

// The data loaded and every template, scene, script command and state key registered (once
// for the process: registering again would only replace them with the same).
class ContentFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        static bool registered = false;
        if (!registered) {
            Content::RegisterAll();
            registered = true;
        }
    }
};
