-- One frame, then quit: love.event.quit() is handled at the next frame's
-- event pump, after this frame's present.
--
--   love bench/peers/love/first-frame empty|sprite
--
-- empty draws nothing (the window cleared and shown); sprite draws one
-- 32 x 32 image made in memory, so no file is read.
local image

function love.load(args)
    if args[1] ~= "sprite" then return end
    local data = love.image.newImageData(32, 32)
    data:mapPixel(function(x, y)
        return x * 8 / 255, y * 8 / 255, 0x80 / 255, (x + y < 6) and 0 or 1
    end)
    image = love.graphics.newImage(data)
end

function love.draw()
    if image then love.graphics.draw(image, 100, 100) end
    love.event.quit()
end
