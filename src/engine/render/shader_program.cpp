/*
 * Compiles a vertex and a fragment shader behind a shared version header, links them and hands the
 * program to an owning object. Each step that fails releases what was created before it, reports
 * the GL log through the optional error string and yields null. A GL context must be current for
 * building, use and destruction.
 */
#include "engine/render/shader_program.h"

#include <vector>

#include "engine/platform/gl.h"

namespace engine {

namespace {

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // Holds at least one zero byte, so an empty log, whose length GL gives as 0, still reads as an
    // empty string.
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, log.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, log.data());
    }
    return std::string(log.data());
}

// Returns 0 on failure, a name GL never gives to a shader, so callers can test for it.
GLuint compile(GLenum stage, const std::string& source, std::string* error) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log has to be fetched before the shader is deleted.
        if (error != nullptr)
            *error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                     " shader: " + infoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

std::string ShaderProgram::preamble(std::string_view glslVersion) {
    std::string text = "#version " + std::string(glslVersion) + "\n";
    // "300 es" matches and gets the precision lines; "330 core" does not. GLSL ES has no default
    // precision for sampler2DShadow, so a shader using one would not compile without them.
    if (glslVersion.find("es") != std::string_view::npos) {
        text += "precision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
    }
    return text;
}

std::unique_ptr<ShaderProgram> ShaderProgram::build(std::string_view glslVersion,
                                                    std::string_view vertexSource,
                                                    std::string_view fragmentSource,
                                                    std::string* error) {
    // The header comes first because GLSL allows only comments and white space before #version.
    const std::string head = preamble(glslVersion);
    GLuint vs = compile(GL_VERTEX_SHADER, head + std::string(vertexSource), error);
    if (vs == 0) return nullptr;
    GLuint fs = compile(GL_FRAGMENT_SHADER, head + std::string(fragmentSource), error);
    // The vertex shader already exists here and has no owner yet, so it is deleted by hand.
    if (fs == 0) {
        glDeleteShader(vs);
        return nullptr;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it once the program that holds it is
    // gone, so no handles need keeping.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (error != nullptr) *error = "link: " + infoLog(program, true);
        glDeleteProgram(program);
        return nullptr;
    }
    return std::unique_ptr<ShaderProgram>(new ShaderProgram(program));
}

ShaderProgram::~ShaderProgram() {
    if (program_ != 0) glDeleteProgram(program_);
}

// Gives -1 for a name that is not an active uniform, including one the GLSL compiler dropped as
// unused; GL ignores glUniform calls on location -1.
int ShaderProgram::uniform(const char* name) const { return glGetUniformLocation(program_, name); }

void ShaderProgram::use() const { glUseProgram(program_); }

}  // namespace engine
