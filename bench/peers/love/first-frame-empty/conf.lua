-- The sample game's window: 1136 x 640, no vsync. Every other module as LÖVE
-- starts it by default.
function love.conf(t)
    t.window.title = "first frame"
    t.window.width = 1136
    t.window.height = 640
    t.window.vsync = 0
end
