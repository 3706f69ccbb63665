#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;
class Asset;

using json = nlohmann::json;

// Collects the problems of one file as "FILE: /json/pointer: message" and knows how to resolve
// references and assets for the file being read. The base resolves nothing (plain values only).
class ReadContext {
  public:
    ReadContext(std::string file, std::vector<std::string>& errors, std::string basePointer = "")
        : file_(std::move(file)), errors_(&errors), pointer_(std::move(basePointer)) {}
    virtual ~ReadContext() = default;

    void error(std::string_view message);
    const std::string& pointer() const { return pointer_; }
    const std::string& file() const { return file_; }
    bool failed() const { return errorCount_ > 0; }

    // Appends a JSON-pointer segment for the life of the scope.
    class Scope {
      public:
        Scope(ReadContext& c, std::string_view segment);
        Scope(ReadContext& c, std::size_t index) : Scope(c, std::to_string(index)) {}
        ~Scope() { c_.pointer_.resize(len_); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        ReadContext& c_;
        std::size_t len_;
    };

    // The object or component a reference value names: a game object for {"ref": path}. Null after
    // reporting why.
    virtual Object* resolveTarget(const json& value);
    virtual std::shared_ptr<Asset> resolveAsset(const std::string& path);
    // " (did you mean X?)" for the candidate a mistyped name was most likely meant to be; the
    // base knows no spelling and suggests nothing.
    virtual std::string suggestion(const std::string& typed,
                                   const std::vector<std::string>& candidates) const;

  private:
    std::string file_;
    std::vector<std::string>* errors_;
    std::string pointer_;
    int errorCount_ = 0;
};

// How references and assets are written (dumps, saved files): as paths.
class WriteContext {
  public:
    json reference(const Object* target) const;
    json asset(const Asset* asset) const;
};

}  // namespace engine
