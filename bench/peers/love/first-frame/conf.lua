-- The sample game's window, no vsync; every other module as LÖVE starts it.
function love.conf(t)
    t.window.title = "first frame"
    t.window.width, t.window.height, t.window.vsync = 1136, 640, 0
end
