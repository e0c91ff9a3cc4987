function [nodes, quads] = plate_shell_grid(nx, ny, lx, ly)
  % Nodes (x, y, 0) of an nx-by-ny grid of squares over [0, lx] x [0, ly], numbered row by row
  % along x, and the quadrilaterals counter-clockwise.
  [x, y] = ndgrid(linspace(0, lx, nx + 1), linspace(0, ly, ny + 1));
  nodes = [x(:) y(:) zeros(numel(x), 1)];
  id = reshape(1:numel(x), nx + 1, ny + 1);
  a = id(1:nx, 1:ny); b = id(2:end, 1:ny); c = id(2:end, 2:end); d = id(1:nx, 2:end);
  quads = [a(:) b(:) c(:) d(:)];
end
