#pragma once

#include <memory>
#include <string>

namespace engine {

// Base of every data asset loaded from a file. The cache hands out one instance per path, so
// comparing assets by identity compares kinds.
class Asset {
  public:
    virtual ~Asset() = default;
    const std::string& assetPath() const { return path_; }
    void setAssetPath(std::string p) { path_ = std::move(p); }

  private:
    std::string path_;
};

template <class T>
using AssetRef = std::shared_ptr<T>;

}  // namespace engine
