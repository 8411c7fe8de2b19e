// Templates: named builders of object trees. Instantiate runs the builder on a fresh, inactive
// root named after the template, places the root, then activates it, so every copy is new and
// its internal references point inside the copy.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class GameObject;

struct Template {
    std::string name;
    std::function<void(GameObject& root)> build;
};

class Templates {
public:
    // Registers (or replaces) a template; the returned reference stays valid for the process.
    static const Template& Register(std::string name, std::function<void(GameObject& root)> build);
    static const Template* Find(std::string_view name);
    static std::vector<const Template*> All();
};

// A template named in content data, looked up when first used.
class TemplateRef {
public:
    TemplateRef() = default;
    explicit TemplateRef(std::string name) : name_(std::move(name)) {}
    TemplateRef(const Template& t) : name_(t.name), cached_(&t) {}

    const std::string& name() const { return name_; }
    bool empty() const { return name_.empty(); }
    // The template, or null when none is registered under the name.
    const Template* get() const;
    explicit operator bool() const { return get() != nullptr; }

private:
    std::string name_;
    mutable const Template* cached_ = nullptr;
};
