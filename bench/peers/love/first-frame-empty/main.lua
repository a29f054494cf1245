-- One frame that draws nothing (the window cleared and shown), then quit:
-- love.event.quit() is handled at the next frame's event pump, after this
-- frame's present.
function love.draw()
    love.event.quit()
end
