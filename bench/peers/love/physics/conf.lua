-- No window, no graphics, no audio: only the world and the clock.
function love.conf(t)
    t.window = false
    for _, m in ipairs({"audio", "data", "font", "graphics", "image", "joystick", "keyboard", "mouse",
                        "sound", "system", "thread", "touch", "video", "window"}) do
        t.modules[m] = false
    end
end
