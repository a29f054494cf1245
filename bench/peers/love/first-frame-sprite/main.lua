-- One frame that draws one 32 x 32 sprite (made in memory, so no file is
-- read), then quit after that frame's present.
local image

function love.load()
    local data = love.image.newImageData(32, 32)
    data:mapPixel(function(x, y)
        return x * 8 / 255, y * 8 / 255, 0x80 / 255, (x + y < 6) and 0 or 1
    end)
    image = love.graphics.newImage(data)
end

function love.draw()
    love.graphics.draw(image, 100, 100)
    love.event.quit()
end
