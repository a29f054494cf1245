-- BM_BunnyMark's window: shown, no vsync.
function love.conf(t)
    t.window.title = "sprites"
    t.window.width, t.window.height, t.window.vsync = 1136, 640, 0
end
