/*
 * Builds a GL program from two shader sources and finds its uniforms. build() compiles both
 * stages, links them and only then swaps the result in, so a failed build leaves the earlier
 * program and its cached locations as they were. The uniform setters act on whichever program is
 * in use, so this one must be put in use first.
 */
#include "platform/render/gl_program.h"

#include <vector>

namespace oto {
namespace {

std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the closing zero and is 0 when there is no log; the minimum of 1 then
    // gives an empty string.
    std::vector<char> log(size_t(std::max(length, 1)));
    if (program)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    return std::string(log.data());
}

GLuint compile(GLenum stage, const std::string& src, std::string& error) {
    GLuint s = glCreateShader(stage);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = infoLog(s, false);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    if (m_id)
        glDeleteProgram(m_id);
}

bool GlProgram::build(const std::string& name, const std::string& vertex, const std::string& fragment,
                      std::string& error) {
    std::string log;
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, log);
    if (!vs) {
        error = name + " vertex shader: " + log;
        return false;
    }
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, log);
    if (!fs) {
        glDeleteShader(vs);
        error = name + " fragment shader: " + log;
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // A shader deleted while attached lives until its program is deleted, so nothing is left to
    // free later.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = name + " program: " + infoLog(p, true);
        glDeleteProgram(p);
        return false;
    }
    if (m_id)
        glDeleteProgram(m_id);
    m_id = p;
    // Locations belong to one link and may differ in the new program.
    m_locations.clear();
    return true;
}

GLint GlProgram::location(const char* uniform) {
    auto it = m_locations.find(uniform);
    if (it != m_locations.end())
        return it->second;
    GLint loc = glGetUniformLocation(m_id, uniform);
    m_locations.emplace(uniform, loc);
    return loc;
}

}  // namespace oto
