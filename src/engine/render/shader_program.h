#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// A linked GL program. Sources are written in the subset GLSL 3.30 core and GLSL ES 3.00 share
// and carry no #version line: the version (and, on ES, default precisions) is put in front at
// build time, so the same text serves the desktop and the phone.
class ShaderProgram {
  public:
    static std::unique_ptr<ShaderProgram> build(std::string_view glslVersion,
                                                std::string_view vertexSource,
                                                std::string_view fragmentSource,
                                                std::string* error = nullptr);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    unsigned id() const { return program_; }
    int uniform(const char* name) const;
    void use() const;

    // What goes in front of every source for a `#version` string such as "330 core".
    static std::string preamble(std::string_view glslVersion);

  private:
    explicit ShaderProgram(unsigned program) : program_(program) {}
    unsigned program_ = 0;
};

}  // namespace engine
