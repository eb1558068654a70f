#pragma once
// Whether this display makes OpenGL contexts. A display without GLX or EGL (an ssh-forwarded one,
// many remote desktops) makes none, and whatever is composed through OpenGL there cannot be drawn.
// Inline, so that the browser engine plugin asks the same question without linking the shell.
#include <QOffscreenSurface>
#include <QOpenGLContext>

inline bool OpenGLContextCanBeMade()
{
    // Asked once per program: a context costs.
    static const bool can = [] {
        QOpenGLContext context;
        if (!context.create())
            return false;
        QOffscreenSurface surface;
        surface.setFormat(context.format());
        surface.create();
        if (!surface.isValid() || !context.makeCurrent(&surface))
            return false;
        context.doneCurrent();
        return true;
    }();
    return can;
}
