#pragma once
// The program's look: the platform's own style, with a keyboard focus that shows on any
// ground. The platform's focus frame is a faint tint of the selection colour, lost on the
// coloured grounds of the option buttons, and a scroll bar shows none at all; here the
// frame takes the colour of the control's caption, which the windows keep readable on its
// ground, and a scroll bar or slider with the focus is framed the same way. As with the
// platform's frame, the focus shows once the keyboard has moved it.
namespace Platform {

// Makes it the style of the application; called once, after the application is made.
void InstallaStileProgramma();

} // namespace Platform
