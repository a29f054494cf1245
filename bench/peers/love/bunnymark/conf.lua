-- BM_BunnyMark's window: 1136 x 640, shown, no vsync.
function love.conf(t)
    t.window.title = "sprites"
    t.window.width = 1136
    t.window.height = 640
    t.window.vsync = 0
end
