#pragma once
// The GL state the renderer changes per batch, remembered so that a batch that needs what the last
// one set makes no GL call at all (each call costs driver work, a lot of it on a software GPU).
// Anything that changes these behind the cache's back (uploads bind textures and vertex arrays)
// is followed by forget().
#include <epoxy/gl.h>

namespace oto {

class GlState {
  public:
    void forget() { *this = GlState(); }

    void enable(GLenum cap, bool on) {
        int i = index(cap);
        if (i >= 0 && m_enabled[i] == int(on))
            return;
        if (on)
            glEnable(cap);
        else
            glDisable(cap);
        if (i >= 0)
            m_enabled[i] = int(on);
    }
    void depthMask(bool on) {
        if (m_depthMask == int(on))
            return;
        glDepthMask(on ? GL_TRUE : GL_FALSE);
        m_depthMask = int(on);
    }
    void blendFunc(GLenum src, GLenum dst) {
        if (m_blendSrc == src && m_blendDst == dst)
            return;
        glBlendFunc(src, dst);
        m_blendSrc = src;
        m_blendDst = dst;
    }
    void useProgram(GLuint p) {
        if (m_program == p)
            return;
        glUseProgram(p);
        m_program = p;
    }
    void bindVertexArray(GLuint vao) {
        if (m_vao == vao)
            return;
        glBindVertexArray(vao);
        m_vao = vao;
    }
    // Texture units 0 and 1 (material and shadow map); leaves unit 0 active.
    void bindTexture(int unit, GLuint texture) {
        if (m_texture[unit] == texture)
            return;
        if (unit != 0)
            glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_2D, texture);
        if (unit != 0)
            glActiveTexture(GL_TEXTURE0);
        m_texture[unit] = texture;
    }
    void textureChanged() { m_texture[0] = m_texture[1] = kUnknown; }

  private:
    static constexpr GLuint kUnknown = ~0u;
    static int index(GLenum cap) {
        switch (cap) {
            case GL_BLEND:
                return 0;
            case GL_DEPTH_TEST:
                return 1;
            case GL_CULL_FACE:
                return 2;
            case GL_POLYGON_OFFSET_FILL:
                return 3;
            case GL_SCISSOR_TEST:
                return 4;
            default:
                return -1;
        }
    }
    int m_enabled[5] = {-1, -1, -1, -1, -1};
    int m_depthMask = -1;
    GLenum m_blendSrc = 0, m_blendDst = 0;
    GLuint m_program = kUnknown, m_vao = kUnknown;
    GLuint m_texture[2] = {kUnknown, kUnknown};
};

}  // namespace oto
