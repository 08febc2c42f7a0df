/*
 * Holds a table of GL function pointers built from one macro list that is expanded twice. The
 * first expansion, inside the struct, turns each row into a member that starts out null; the
 * second, in Load, turns the same row into a lookup by name and a null check. Load has to run
 * while a GL context is current, and has to return true, before the members are called. The table
 * owns nothing that needs releasing: its members are plain addresses, and a further Load
 * overwrites them all.
 */
#pragma once

#include <GLES2/gl2.h>

namespace platform {

// The GL ES 2 entry points the sdl backend uses, looked up through SDL once a context is current, so
// the binary does not link a GL library of its own.
struct GlFunctions {
// Each row gives the pointer type from gl2.h, the member's name and the GL function's own name; X
// is the macro the user passes in. The type must belong to the named function: the address is cast
// to it, so the compiler cannot notice a mismatch. The third column is only turned into a string,
// so it makes no link-time reference and a misspelling there does not stop the build. Every row
// but the last ends in a backslash, and a // comment between them would swallow the rows after it.
// The list stays defined past the struct because Load expands it too.
#define PLATFORM_GL_FUNCTIONS(X)                                                                    \
    X(PFNGLVIEWPORTPROC, Viewport, glViewport)                                                      \
    X(PFNGLCLEARCOLORPROC, ClearColor, glClearColor)                                                \
    X(PFNGLCLEARPROC, Clear, glClear)                                                               \
    X(PFNGLENABLEPROC, Enable, glEnable)                                                            \
    X(PFNGLDISABLEPROC, Disable, glDisable)                                                         \
    X(PFNGLBLENDFUNCPROC, BlendFunc, glBlendFunc)                                                   \
    X(PFNGLSCISSORPROC, Scissor, glScissor)                                                         \
    X(PFNGLGENTEXTURESPROC, GenTextures, glGenTextures)                                             \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures, glDeleteTextures)                                    \
    X(PFNGLBINDTEXTUREPROC, BindTexture, glBindTexture)                                             \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D, glTexImage2D)                                                \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D, glTexSubImage2D)                                       \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri, glTexParameteri)                                       \
    X(PFNGLPIXELSTOREIPROC, PixelStorei, glPixelStorei)                                             \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture, glActiveTexture)                                       \
    X(PFNGLCREATESHADERPROC, CreateShader, glCreateShader)                                          \
    X(PFNGLSHADERSOURCEPROC, ShaderSource, glShaderSource)                                          \
    X(PFNGLCOMPILESHADERPROC, CompileShader, glCompileShader)                                       \
    X(PFNGLGETSHADERIVPROC, GetShaderiv, glGetShaderiv)                                             \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog, glGetShaderInfoLog)                              \
    X(PFNGLDELETESHADERPROC, DeleteShader, glDeleteShader)                                          \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram, glCreateProgram)                                       \
    X(PFNGLATTACHSHADERPROC, AttachShader, glAttachShader)                                          \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation, glBindAttribLocation)                        \
    X(PFNGLLINKPROGRAMPROC, LinkProgram, glLinkProgram)                                             \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv, glGetProgramiv)                                          \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog, glGetProgramInfoLog)                           \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram, glDeleteProgram)                                       \
    X(PFNGLUSEPROGRAMPROC, UseProgram, glUseProgram)                                                \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation, glGetUniformLocation)                        \
    X(PFNGLUNIFORM1IPROC, Uniform1i, glUniform1i)                                                   \
    X(PFNGLUNIFORM1FPROC, Uniform1f, glUniform1f)                                                   \
    X(PFNGLUNIFORM2FPROC, Uniform2f, glUniform2f)                                                   \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv, glUniformMatrix4fv)                              \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray, glEnableVertexAttribArray)         \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray, glDisableVertexAttribArray)      \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer, glVertexAttribPointer)                     \
    X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f, glVertexAttrib4f)                                    \
    X(PFNGLVERTEXATTRIB2FPROC, VertexAttrib2f, glVertexAttrib2f)                                    \
    X(PFNGLDRAWARRAYSPROC, DrawArrays, glDrawArrays)                                                \
    X(PFNGLDRAWELEMENTSPROC, DrawElements, glDrawElements)                                          \
    X(PFNGLGENBUFFERSPROC, GenBuffers, glGenBuffers)                                                \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers, glDeleteBuffers)                                       \
    X(PFNGLBINDBUFFERPROC, BindBuffer, glBindBuffer)                                                \
    X(PFNGLBUFFERDATAPROC, BufferData, glBufferData)                                                \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData, glBufferSubData)                                       \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers, glGenFramebuffers)                                 \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers, glDeleteFramebuffers)                        \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer, glBindFramebuffer)                                 \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D, glFramebufferTexture2D)                  \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus, glCheckFramebufferStatus)            \
    X(PFNGLREADPIXELSPROC, ReadPixels, glReadPixels)                                                \
    X(PFNGLGETERRORPROC, GetError, glGetError)                                                      \
    X(PFNGLGETINTEGERVPROC, GetIntegerv, glGetIntegerv)                                             \
    X(PFNGLFINISHPROC, Finish, glFinish)

// The row for glClear becomes PFNGLCLEARPROC Clear = nullptr; here, while Load turns it into an
// assignment to Clear of the address SDL gives for "glClear". The name goes unused in this
// expansion. After a Load that returned false, a member still null is one whose lookup failed, and
// the others hold their addresses.
#define PLATFORM_GL_DECLARE(type, member, name) type member = nullptr;
    // No semicolon follows because each expanded row brings its own. Adding a row to the list is
    // enough to get both the member and its lookup; removing one makes any call that still uses
    // the member fail to compile.
    PLATFORM_GL_FUNCTIONS(PLATFORM_GL_DECLARE)
#undef PLATFORM_GL_DECLARE

    // Looks every entry point up; false when one is missing.
    bool Load();
};

}  // namespace platform
