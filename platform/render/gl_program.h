#pragma once
// A linked GL program and its uniform locations, looked up once.
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

#include "platform/math/math.h"

namespace oto {

class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false and `error` (the driver's log, with the stage) on failure.
    bool build(const std::string& name, const std::string& vertex, const std::string& fragment,
               std::string& error);
    GLuint id() const { return m_id; }
    // -1 for a uniform the driver optimised away (setting it is then a no-op). Callers pass string
    // literals: the cache is keyed by the pointer, so a look-up costs no string hashing.
    GLint location(const char* uniform);

    void set(const char* u, int v) { glUniform1i(location(u), v); }
    void set(const char* u, float v) { glUniform1f(location(u), v); }
    void set(const char* u, const Vector2& v) { glUniform2f(location(u), v.x, v.y); }
    void set(const char* u, const Vector3& v) { glUniform3f(location(u), v.x, v.y, v.z); }
    void set(const char* u, const Vector4& v) { glUniform4f(location(u), v.x, v.y, v.z, v.w); }
    void set(const char* u, const Matrix4x4& m) { glUniformMatrix4fv(location(u), 1, GL_FALSE, &m[0][0]); }

  private:
    GLuint m_id = 0;
    std::unordered_map<const char*, GLint> m_locations;
};

}  // namespace oto
