function mesh_picture(file, mesh, U, scale, label)
  % MESH_PICTURE  Writes a PNG picture of the element edges of MESH (from model_mesh), at rest
  % in grey and displaced by SCALE * U (N-by-3) in blue, seen along y, without opening a
  % window: in Octave through the gnuplot toolkit (gnuplot's pngcairo terminal needs no
  % display), in MATLAB through an invisible figure. Hexahedra of 8 and 20 nodes.
  if exist('OCTAVE_VERSION', 'builtin')
    % Quiet the toolkit's notices: it is the one that needs no display, and pngcairo is
    % gnuplot's own device, for which print needs no Ghostscript.
    quiet = warning('off', 'Octave:gnuplot-graphics');
    warning('off', 'print:nogs');
    toolkit = graphics_toolkit();
    graphics_toolkit('gnuplot');
    device = '-dpngcairo';
  else
    quiet = warning();
    toolkit = '';
    device = '-dpng';
  end
  edges = [1 2; 2 3; 3 4; 4 1; 1 5; 2 6; 3 7; 4 8; 5 6; 6 7; 7 8; 8 5];
  fig = figure('visible', 'off');
  hold on;
  for g = 1:numel(mesh.groups)
    conn = double(mesh.groups(g).conn) + 1;
    if mesh.groups(g).nodes == 20
      lines = [edges(:, 1), 8 + (1:12)', edges(:, 2)];   % through the mid-edge node
    else
      lines = edges;
    end
    draw(mesh.coords, conn, lines, [0.7 0.7 0.7]);
    draw(mesh.coords + scale * U, conn, lines, [0 0.2 0.8]);
  end
  hold off;
  axis equal;
  xlabel('x');
  ylabel('z');
  title(label);
  set(fig, 'paperunits', 'inches', 'paperposition', [0 0 9 3.5]);
  print(fig, file, device, '-r100');
  close(fig);
  if ~isempty(toolkit)
    graphics_toolkit(toolkit);
  end
  warning(quiet);
end

function draw(X, conn, lines, colour)
  % All edges of all elements as one polyline, broken by NaN between edges.
  k = size(lines, 2);
  ids = conn(lines', :);                       % k nodes per edge, edge after edge
  ids = reshape(ids, k, []);
  ids = [ids; ones(1, size(ids, 2))];
  P = X(ids(:), :);
  P(k + 1:k + 1:end, :) = NaN;
  plot(P(:, 1), P(:, 3), '-', 'color', colour);     % seen along y: x to the right, z up
end
