// Picture textures through the fixed-function pipeline.
#include "display/gl_textures.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "display/gl_drawing.h"

uint32_t SYS_GlNewTexture()
{
    if (!SYS_3DReady()) return 0;
    GLuint name = 0;
    glGenTextures(1, &name);
    return name;
}

bool SYS_GlBindTexture(uint32_t name)
{
    // A name fresh from SYS_GlNewTexture is only reserved and glIsTexture denies it until its
    // first bind, so SYS_GlPrepareTexture has to come before this one.
    if (name == 0 || !SYS_3DReady() || !glIsTexture(name)) return false;
    glBindTexture(GL_TEXTURE_2D, name);
    return true;
}

bool SYS_GlPrepareTexture(uint32_t name)
{
    // No glIsTexture test here, because this bind is what turns a new name into a texture.
    if (name == 0 || !SYS_3DReady()) return false;
    glBindTexture(GL_TEXTURE_2D, name);
    // A filter that reads no mipmaps lets a texture with a single level be used. The default one
    // would leave it incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return true;
}

short SYS_GlUploadTexture(int w, int h, const uint8_t* rgba, bool singleLevel)
{
    if (!SYS_3DReady() || rgba == nullptr || w <= 0 || h <= 0) return 0;
    // Rows follow each other without padding. The setting stays in force after the call.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (singleLevel) {
        // The proxy takes no pixels and only tests the size. When the implementation refuses it,
        // the width and height read back as 0 and the mipmap path takes over.
        glTexImage2D(GL_PROXY_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        GLint pw = 0, ph = 0;
        glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &pw);
        glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &ph);
        if (pw != 0 && ph != 0) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
            return 1;
        }
    }
    // Mipmaps from level 0 down: the minification filter must not ask for them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // GLU may rescale the picture to powers of two, for example 100 x 60 to 128 x 64, and answers
    // 0 for success.
    return gluBuild2DMipmaps(GL_TEXTURE_2D, 4, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba) == 0 ? 1 : 0;
}

namespace {

// Sets the state for a textured quad for the length of a scope. Only blending and the depth mask
// are saved and put back; the alpha test and texturing simply end up off, and culling is left to
// the caller.
struct QuadState {
    GLboolean blend = GL_FALSE;
    GLboolean depthMask = GL_TRUE;
    QuadState()
    {
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        blend = glIsEnabled(GL_BLEND);
        glEnable(GL_ALPHA_TEST);
        // Cuts the picture out without blending: an alpha of 127 (0.498) is dropped, 128 (0.502)
        // is drawn.
        glAlphaFunc(GL_GREATER, 0.5f);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        // The texture's colour and alpha replace those of the fragment, so neither the current
        // colour nor lighting tints the picture.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glShadeModel(GL_SMOOTH);
        glEnable(GL_TEXTURE_2D);
        glDisable(GL_CULL_FACE);
    }
    ~QuadState()
    {
        glDisable(GL_TEXTURE_2D);
        glDepthMask(depthMask);
        glAlphaFunc(GL_ALWAYS, 0.0f);
        glDisable(GL_ALPHA_TEST);
        if (blend) glEnable(GL_BLEND);
    }
};

}  // namespace

void SYS_GlDrawTexturedQuad(const Pt3D& p0, const Pt3D& p1, const Pt3D& p2, const Pt3D& p3, const Pt3D& normal,
                            double s, double t)
{
    if (!SYS_3DReady()) return;
    // Has to be read before QuadState turns culling off, and is put back once its scope has
    // closed.
    const GLboolean cull = glIsEnabled(GL_CULL_FACE);
    {
        QuadState state;
        glBegin(GL_QUADS);
        glNormal3d(normal.x, normal.y, normal.z);
        glTexCoord2d(0, t);
        glVertex3d(p0.x, p0.y, p0.z);
        glTexCoord2d(s, t);
        // p0 and p1 are opposite corners, so p3 comes between them. In numeric order the outline
        // would cross itself.
        glVertex3d(p3.x, p3.y, p3.z);
        glTexCoord2d(s, 0);
        glVertex3d(p1.x, p1.y, p1.z);
        glTexCoord2d(0, 0);
        glVertex3d(p2.x, p2.y, p2.z);
        glEnd();
    }
    if (cull) glEnable(GL_CULL_FACE);
}

void SYS_GlDrawTexturedOverlay(double x, double y, double s, double t, double left, double right, double bottom,
                               double top)
{
    if (!SYS_3DReady()) return;
    glDisable(GL_DEPTH_TEST);
    // Saves the attributes and the matrix mode but not the matrices, which is why both stacks are
    // pushed separately.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(left, right, bottom, top);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    {
        QuadState state;
        // Must follow the QuadState constructor, which turns depth writing on. The overlay leaves
        // no depth behind.
        glDepthMask(GL_FALSE);
        glBegin(GL_QUADS);
        glTexCoord2d(0, t);
        glVertex2f(static_cast<float>(x), static_cast<float>(y + 1));
        glTexCoord2d(s, t);
        glVertex2f(static_cast<float>(x + 1), static_cast<float>(y + 1));
        glTexCoord2d(s, 0);
        glVertex2f(static_cast<float>(x + 1), static_cast<float>(y));
        glTexCoord2d(0, 0);
        glVertex2f(static_cast<float>(x), static_cast<float>(y));
        glEnd();
    }
    // Each pop acts on the stack of the current mode, so the mode is chosen before each one.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    glEnable(GL_DEPTH_TEST);
}

void SYS_GlDrawPixelRect(int w, int h, const uint8_t* rgba, int rasterY)
{
    if (!SYS_3DReady() || rgba == nullptr || w <= 0 || h <= 0) return;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(0, w, 0, h);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // The raster position goes through the matrices set above. Outside 0 to h it is clipped and
    // becomes invalid, and glDrawPixels then draws nothing.
    glRasterPos2i(0, rasterY);
    // Into the frame being drawn: each window draws into its own frame
    // buffer object, which has no back buffer to name.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDrawPixels(w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void SYS_GlDeleteTexture(uint32_t name)
{
    if (name == 0 || !SYS_3DReady()) return;
    GLuint n = name;
    glDeleteTextures(1, &n);
}

void SYS_GlLineLoop(const Pt3D* points, int n)
{
    if (!SYS_3DReady() || points == nullptr || n < 2) return;
    glBegin(GL_LINE_LOOP);
    for (int i = 0; i < n; ++i) glVertex3d(points[i].x, points[i].y, points[i].z);
    glEnd();
}
