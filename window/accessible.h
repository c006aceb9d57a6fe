#pragma once

// What a screen reader finds of the window where the toolkit's own answer would say less: the
// main window a frame (not a bare client area), the picture an image, and each of the form's
// scroll bars a slider whose value is what its position stands for. The focus frame is the
// toolkit's kind of focus frame, which the accessibility tree leaves out (look.h).

namespace tarvelo {

// Makes the toolkit ask this program first for the accessible interface of its main window,
// its picture and its sliders. Once for the program; calling it again does nothing.
void InstallAccessibleRoles();

}  // namespace tarvelo
